/*
 * Records toast texts through an event filter on the whole application for as long as the recorder
 * lives. The constructor installs the filter and the destructor removes it, so the application
 * object has to exist for both.
 */
#include "ToastRecorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

ToastRecorder::ToastRecorder(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ToastRecorder::~ToastRecorder()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ToastRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // Toasts are labels of that name (platform/Toast).
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("toast")) {
        if (auto *label = qobject_cast<QLabel *>(watched))
            m_texts << label->text();
    }
    return QObject::eventFilter(watched, event);
}
