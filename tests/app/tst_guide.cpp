/*
 * Checks the first-launch guide: three pages whose pictures depend on screen size, arrow-key
 * paging that stops at the ends, and a start button on the last page that swaps the guide for the
 * tab shell. Each test builds its own window with a fresh XSNewfeatController as root. The screen
 * size set for a data row stays global, so cleanup puts back 375x667 for the next test.
 */
#include "app/KVTTabBarController.h"
#include "app/XSNewfeatController.h"
#include "app/XSNewfeatView.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/PagingScrollArea.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MainScreen::setSize(QSize(375, 667)); }

    void pagesAndImages_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QStringList>("images");
        // Only the 480-high screen gets the 4s pictures; 320x568 keeps the @2 ones, so height, not
        // width, picks them.
        QTest::newRow("4-inch and larger") << QSize(375, 667) << QStringList{"引导页1@2", "引导页2@2", "引导页3@2"};
        QTest::newRow("small 320") << QSize(320, 568) << QStringList{"引导页1@2", "引导页2@2", "引导页3@2"};
        QTest::newRow("480 high") << QSize(320, 480) << QStringList{"引导页4s1", "引导页4s2", "引导页4s3"};
    }

    void pagesAndImages()
    {
        QFETCH(QSize, screen);
        QFETCH(QStringList, images);
        // Set before the window and guide exist, since their pages are then checked to fill
        // exactly this size.
        MainScreen::setSize(screen);
        AppWindow window;
        auto *guide = new XSNewfeatController;
        window.setRootViewController(guide);
        window.makeKeyAndVisible();
        const QList<XSNewfeatView *> pages = guide->pages();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(guide->collectionView()->pageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pages.at(i)->imageName(), images.at(i));
            QVERIFY(NamedImage::exists(images.at(i)));
            // Only the last page, index 2, shows its start button.
            QCOMPARE(pages.at(i)->startBtn->isHidden(), i != 2);
            QCOMPARE(pages.at(i)->size(), screen);
        }
    }

    void pagingMovesOnePageAtATime()
    {
        AppWindow window;
        auto *guide = new XSNewfeatController;
        window.setRootViewController(guide);
        window.makeKeyAndVisible();
        PagingScrollArea *pages = guide->collectionView();
        QCOMPARE(pages->currentPage(), 0);
        QTest::keyClick(pages, Qt::Key_Right);
        QCOMPARE(pages->currentPage(), 1);
        QTest::keyClick(pages, Qt::Key_Right);
        // From page 1, two presses still end on page 2: paging stops at the last page instead of
        // wrapping.
        QTest::keyClick(pages, Qt::Key_Right);
        QCOMPARE(pages->currentPage(), 2);
        QTest::keyClick(pages, Qt::Key_Left);
        QCOMPARE(pages->currentPage(), 1);
    }

    void startButtonReplacesTheGuide()
    {
        AppWindow window;
        auto *guide = new XSNewfeatController;
        // Turns null once the guide object is destroyed, so the later check proves the guide is
        // gone, not just hidden.
        QPointer<Screen> old = guide;
        window.setRootViewController(guide);
        window.makeKeyAndVisible();
        guide->collectionView()->setCurrentPage(2);
        GuiFixture::tap(guide->pages().at(2)->startBtn);
        GuiFixture::settle();
        QVERIFY(!old);
        auto *shell = qobject_cast<KVTTabBarController *>(window.rootViewController());
        QVERIFY(shell);
        QVERIFY(shell->isAppeared());
        QCOMPARE(shell->selectedIndex(), 0);
    }
};

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
