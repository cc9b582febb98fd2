#include "GuiFixture.h"

#include "app/KVTTabBarController.h"
#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"

#include <QCoreApplication>
#include <QTest>

GuiFixture::GuiFixture()
    : m_window(std::make_unique<AppWindow>())
{
    m_window->setRootViewController(Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Main")));
    m_window->makeKeyAndVisible();
    settle();
}

GuiFixture::~GuiFixture()
{
    m_window.reset();
    settle();
}

AppWindow *GuiFixture::window() const
{
    return m_window.get();
}

KVTTabBarController *GuiFixture::shell() const
{
    return qobject_cast<KVTTabBarController *>(m_window->rootViewController());
}

Screen *GuiFixture::topScreen() const
{
    Screen *top = m_window->topPresentedViewController();
    for (;;) {
        if (auto *tabs = qobject_cast<TabShell *>(top))
            top = tabs->selectedViewController();
        else if (auto *nav = qobject_cast<NavigationContainer *>(top))
            top = nav->topViewController();
        else
            return top;
    }
}

void GuiFixture::tap(QWidget *widget, QPoint at)
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void GuiFixture::type(QWidget *widget, const QString &text)
{
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

bool GuiFixture::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void GuiFixture::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
