/*
 * Checks a two-page flip between a list and a second page. It first tests the functions that
 * decide when the list is pulled past its end and how the back hint looks, then live wheel and
 * mouse pulls on shown widgets. PageFlip stacks both pages in the container, one directly above
 * the other. It turns to page 1 when the list is pulled more than 60 past its end, and back to
 * page 0 when the second page is pulled down more than 60 and released; flipped reports the new
 * page index.
 */
#include "GuiFixture.h"
#include "platform/OverscrollTracker.h"
#include "platform/PageFlip.h"
#include "platform/RowListModel.h"

#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

class TestPageFlip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The end offset is contentHeight - listHeight, and being past it needs strictly more than 60
    // beyond: with 1000 and 600 the end is 400, so 460 is not past but 460.5 is.
    void listPastItsEnd_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("listHeight");
        QTest::addColumn<bool>("past");
        // End at 1000 - 600 = 400.
        QTest::newRow("at the end") << 400.0 << 1000.0 << 600.0 << false;
        QTest::newRow("exactly 60 beyond") << 460.0 << 1000.0 << 600.0 << false;
        QTest::newRow("just over 60 beyond") << 460.5 << 1000.0 << 600.0 << true;
        QTest::newRow("far beyond") << 600.0 << 1000.0 << 600.0 << true;
        // A negative offset at the top of content taller than the list is not past the end.
        QTest::newRow("pulled down at the top") << -100.0 << 1000.0 << 600.0 << false;
        // Content shorter than the list: the end is above the top.
        QTest::newRow("short content, 61 up") << -139.0 << 400.0 << 600.0 << true;
        QTest::newRow("short content, 50 up") << -150.0 << 400.0 << 600.0 << false;
    }

    void listPastItsEnd()
    {
        QFETCH(qreal, offset);
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, listHeight);
        QFETCH(bool, past);
        QCOMPARE(PageFlip::isPastEnd(offset, contentHeight, listHeight), past);
    }

    // Opacity grows linearly to 1 at a 60 pull, so 30 gives 0.5. The text switches to the release
    // message at 60, but a release turns back only beyond 60, and a negative distance gives
    // opacity 0 and the pull text.
    void backHint_data()
    {
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("turnsBack");
        const QString pull = QStringLiteral("下拉回到“商品详情”");
        const QString release = QStringLiteral("释放回到“商品详情”");
        QTest::newRow("not pulled") << 0.0 << 0.0 << pull << false;
        QTest::newRow("half way") << 30.0 << 0.5 << pull << false;
        QTest::newRow("at 60") << 60.0 << 1.0 << release << false;
        QTest::newRow("beyond 60") << 90.0 << 1.0 << release << true;
        QTest::newRow("pushed up") << -20.0 << 0.0 << pull << false;
    }

    void backHint()
    {
        QFETCH(qreal, distance);
        QFETCH(qreal, opacity);
        QFETCH(QString, text);
        QFETCH(bool, turnsBack);
        QCOMPARE(PageFlip::backHintOpacity(distance), opacity);
        QCOMPARE(PageFlip::backHintText(distance), text);
        QCOMPARE(PageFlip::releaseTurnsBack(distance), turnsBack);
    }

    // A 100-row list and a text browser share a 375x500 container, with the list at the top and
    // the browser directly below it at 500.
    void pullsTurnThePagesBothWays()
    {
        QWidget container;
        container.resize(375, 500);
        auto *list = new QListView;
        RowListModel model;
        QVariantList rows;
        for (int i = 0; i < 100; ++i)
            rows << i;
        model.setRows(rows);
        list->setModel(&model);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        auto *web = new QTextBrowser;
        web->setPlainText(QStringLiteral("描述"));
        PageFlip flip(&container, list, web);
        flip.watchFirstPageList(list);
        flip.watchSecondPage(web);
        container.show();
        GuiFixture::settle();
        QCOMPARE(list->geometry(), QRect(0, 0, 375, 500));
        QCOMPARE(web->geometry(), QRect(0, 500, 375, 500));

        QSignalSpy flipped(&flip, &PageFlip::flipped);
        QSignalSpy hint(&flip, &PageFlip::backHintChanged);
        // Pulling down at the top of the list is no page turn, also once the
        // wheel has come to rest and the pull has ended.
        auto *tracker = list->findChild<OverscrollTracker *>();
        QVERIFY(tracker);
        QSignalSpy pullEnded(tracker, &OverscrollTracker::released);
        // A positive wheel step at the top pulls down; the tracker's released signal marks the end
        // of the pull, and no turn may follow it.
        GuiFixture::wheel(list->viewport(), 4);
        QTRY_COMPARE(pullEnded.count(), 1);
        QCOMPARE(flip.currentPage(), 0);
        QVERIFY(!flip.isAnimating());
        QCOMPARE(flipped.count(), 0);

        // At the scrollbar maximum the list sits at its end. The turn must start during the pull,
        // before any release, as soon as the distance passes 60.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        GuiFixture::wheel(list->viewport(), -2); // 60: not yet
        QCOMPARE(flip.currentPage(), 0);
        GuiFixture::wheel(list->viewport(), -3); // on past 60, while still pulling
        QCOMPARE(flip.currentPage(), 1);
        QVERIFY(flip.isAnimating());
        QVERIFY(flipped.wait(PageFlip::kDurationMs + 500));
        QCOMPARE(flipped.count(), 1);
        QCOMPARE(flipped.first().at(0).toInt(), 1);
        // After the animation the pages have swapped: the browser is at the top and the list one
        // container height above it.
        QCOMPARE(web->geometry(), QRect(0, 0, 375, 500));
        QCOMPARE(list->geometry().top(), -500);

        // The second page pulled down: the hint follows, a short pull stays.
        const QPoint top = web->viewport()->rect().center() - QPoint(0, 100);
        QTest::mousePress(web->viewport(), Qt::LeftButton, Qt::NoModifier, top);
        for (int dy = 10; dy <= 30; dy += 10) {
            QTest::mouseMove(web->viewport(), top + QPoint(0, dy));
            QTest::qWait(GuiFixture::kDragStepMs);
        }
        QTRY_VERIFY(!hint.isEmpty());
        QTRY_VERIFY(hint.last().at(0).toReal() > 0.2 && hint.last().at(0).toReal() < 1);
        QCOMPARE(hint.last().at(1).toString(), QStringLiteral("下拉回到“商品详情”"));
        QTest::mouseMove(web->viewport(), top + QPoint(0, 50));
        QTest::qWait(GuiFixture::kDragHoldMs);
        QTest::mouseRelease(web->viewport(), Qt::LeftButton, Qt::NoModifier, top + QPoint(0, 50));
        QCOMPARE(hint.last().at(0).toReal(), 0.0);
        GuiFixture::settle();
        QCOMPARE(flip.currentPage(), 1);
        QVERIFY(!flip.isAnimating());
        QCOMPARE(flipped.count(), 1);

        // A 100 drag goes past 60, so on release the flip returns to page 0 and both pages go back
        // to their starting positions.
        GuiFixture::drag(web->viewport(), top, top + QPoint(0, 100));
        QCOMPARE(hint.last().at(0).toReal(), 0.0);
        QCOMPARE(flip.currentPage(), 0);
        QVERIFY(flipped.wait(PageFlip::kDurationMs + 500));
        QCOMPARE(flipped.last().at(0).toInt(), 0);
        QCOMPARE(list->geometry(), QRect(0, 0, 375, 500));
        QCOMPARE(web->geometry().top(), 500);
    }

    // An empty list is already at its end, so each of the six wheel pulls, 60 ms apart, is past
    // it, yet only one flip may result.
    void repeatedPullsTurnOnce()
    {
        QWidget container;
        container.resize(200, 300);
        auto *list = new QListView;
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        PageFlip flip(&container, list, new QWidget);
        flip.watchFirstPageList(list);
        container.show();
        QSignalSpy flipped(&flip, &PageFlip::flipped);
        // An empty list: its end is its top.
        for (int i = 0; i < 6; ++i) {
            GuiFixture::wheel(list->viewport(), -3);
            QTest::qWait(60);
        }
        QVERIFY(flipped.wait(PageFlip::kDurationMs + 500));
        // Waiting one more duration gives any second turn time to show up before the count.
        QTest::qWait(PageFlip::kDurationMs);
        QCOMPARE(flipped.count(), 1);

        // flipTo the page already shown emits nothing, while flipTo(0, false) emits before it
        // returns, with the list back at top 0.
        flip.flipTo(1);
        QCOMPARE(flipped.count(), 1);
        flip.flipTo(0, false);
        QCOMPARE(flipped.count(), 2);
        QCOMPARE(list->geometry().top(), 0);
    }
};

QTEST_MAIN(TestPageFlip)
#include "tst_pageflip.moc"
