#include "app/KVTTabBarController.h"
#include "app/XSNewfeatController.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/PagingScrollArea.h"

#include <QDir>
#include <QImage>
#include <QTest>

// Renders what the member sees into PNG files under KVT_SCREENSHOT_DIR, so
// anyone can look at the app without running it.
class TestScreenshots : public QObject
{
    Q_OBJECT

    QString m_dir;

    void shoot(QWidget *window, const QString &name)
    {
        GuiFixture::settle();
        const QString path = m_dir + "/" + name + ".png";
        QVERIFY(window->grab().save(path));
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size() / image.devicePixelRatio(), MainScreen::size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = qEnvironmentVariable("KVT_SCREENSHOT_DIR", QDir::tempPath() + "/kvt-screenshots");
        QVERIFY(QDir().mkpath(m_dir));
    }

    void tabs()
    {
        GuiFixture f;
        for (int i = 0; i < KVTTabBarController::tabs().size(); ++i) {
            f.shell()->setSelectedIndex(i);
            shoot(f.window(), QString("tab-%1").arg(i));
        }
    }

    void guide()
    {
        AppWindow window;
        auto *guide = new XSNewfeatController;
        window.setRootViewController(guide);
        window.makeKeyAndVisible();
        for (int page = 0; page < XSNewfeatController::kPageCount; ++page) {
            guide->collectionView()->setCurrentPage(page);
            shoot(&window, QString("guide-%1").arg(page + 1));
        }
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
