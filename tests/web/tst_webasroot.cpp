// A web page opened by a root process whose environment says nothing about
// the engine's sandbox, as in most containers: the page loads and the app
// stays up.
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "app/KVTTabBarController.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

class TestWebAsRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageOpensWithoutSandboxFlags()
    {
        if (geteuid() != 0)
            QSKIP("only a root process has its sandbox refused by the engine");
        FakeService service;
        QVERIFY(service.isListening());
        service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::raw("<!doctype html><meta charset=utf-8><p>借款</p>",
                                            "text/html; charset=utf-8");
        });

        GuiFixture fixture;
        auto *nav = qobject_cast<NavigationContainer *>(fixture.shell()->selectedViewController());
        QVERIFY(nav);
        Screen *screen = Storyboard::instantiate(QStringLiteral("Home"), QStringLiteral("Web"));
        QVERIFY(screen);
        screen->setProperty("urlString", QString("http://127.0.0.1:%1/page.html").arg(service.port()));
        nav->pushViewController(screen, true);
        GuiFixture::settle();
        auto *webView = screen->view()->findChild<QWidget *>(QStringLiteral("webView"));
        QVERIFY(webView);
        QSignalSpy loads(webView, SIGNAL(loadFinished(bool)));
        QVERIFY(GuiFixture::waitForInEventLoop([&] { return !loads.isEmpty(); }, 30000));
        QCOMPARE(loads.first().first().toBool(), true);
        QVERIFY(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox"));
    }
};

int main(int argc, char **argv)
{
    // The test set-up gives every web test the flag; this one must start without it.
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QApplication app(argc, argv);
    TestWebAsRoot test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webasroot.moc"
