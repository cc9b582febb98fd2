#include "platform/BackgroundMonitor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindowStateChangeEvent>
#include <QWidget>

BackgroundMonitor::BackgroundMonitor(QObject *parent)
    : QObject(parent)
{
    // Made at launch: the first activation is still to come.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &BackgroundMonitor::applicationStateChanged);
}

void BackgroundMonitor::watch(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

void BackgroundMonitor::trigger()
{
    m_inBackground = true;
    Q_EMIT didEnterBackground();
}

void BackgroundMonitor::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        m_wasActive = true;
        m_inBackground = false;
        return;
    }
    // Before the window was ever active the app is only starting up.
    if (m_wasActive)
        enter();
}

bool BackgroundMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::WindowStateChange)
        return false;
    if (m_window->isMinimized())
        enter();
    else if (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized)
        m_inBackground = false; // restored, even where the desktop reports no activation
    return false;
}

void BackgroundMonitor::enter()
{
    if (m_inBackground)
        return;
    m_inBackground = true;
    Q_EMIT didEnterBackground();
}
