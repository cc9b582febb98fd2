#include "platform/PhoneScrolling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPointer>

void PhoneScrolling::install()
{
    static QPointer<PhoneScrolling> installed;
    if (installed || !qApp)
        return;
    installed = new PhoneScrolling(qApp);
    qApp->installEventFilter(installed);
}

bool PhoneScrolling::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched)) {
            // The bars stay in place (wheel and code still move them), unseen.
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
    return QObject::eventFilter(watched, event);
}
