#include "FakeService.h"
#include "GuiFixture.h"
#include "app/KVTTabBarController.h"
#include "member/tabs/KVTBorrowController.h"
#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"

#include <QFile>
#include <QTest>

namespace {

// The libraries of this process whose path names the web engine or the
// module that brings it.
QStringList engineLibrariesLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray lower = line.toLower();
        if (lower.contains("webengine") || lower.contains("kvtweb"))
            found << QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1));
    }
    found.removeDuplicates();
    return found;
}

} // namespace

// Launch and the tab shell leave the web engine unloaded: it comes with the
// first web view, whose pairs belong to a module loaded on demand. Unlike
// the screen tests, nothing stands in for those pairs here.
class TestNoEngineAtLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shellShowsWithoutTheEngine()
    {
        QVERIFY(!Storyboard::isRegistered("Borrow", "webV"));
        QVERIFY(!Storyboard::isRegistered("Home", "Web"));
        QVERIFY(Storyboard::registeredPairs().contains("Borrow/webV"));
        QCOMPARE(engineLibrariesLoaded(), QStringList());

        FakeService service;
        service.useAsServiceBase();
        AppWindow window;
        window.setRootViewController(Storyboard::instantiate("Main", "Main"));
        window.makeKeyAndVisible();
        auto *shell = qobject_cast<KVTTabBarController *>(window.rootViewController());
        QVERIFY(shell);
        // Every tab but the borrow one, which would make its page.
        for (int index : {KVTTabBarController::Invest, KVTTabBarController::PointMarket,
                          KVTTabBarController::Service, KVTTabBarController::Home}) {
            shell->setSelectedIndex(index);
            GuiFixture::settle();
        }
        GuiFixture::waitFor([] { return false; }, 200);

        auto *nav = qobject_cast<NavigationContainer *>(shell->viewControllers().value(KVTTabBarController::Borrow));
        QVERIFY(nav);
        auto *borrow = qobject_cast<KVTBorrowController *>(nav->viewControllers().value(0));
        QVERIFY(borrow);
        QVERIFY(!borrow->webV());
        QCOMPARE(engineLibrariesLoaded(), QStringList());
        QVERIFY(!Storyboard::isRegistered("Borrow", "webV"));
    }
};

QTEST_MAIN(TestNoEngineAtLaunch)
#include "tst_noengineatlaunch.moc"
