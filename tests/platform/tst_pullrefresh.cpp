/*
 * Drives a QListView carrying a PullToRefreshHeader and a LoadMoreFooter through wheel and drag
 * gestures. It checks when refreshRequested and loadMoreRequested fire and what state and
 * visibility each strip shows. Each test builds a List, scrolls it, puts spies on the signals,
 * gestures through GuiFixture, and then waits for every OverscrollTracker under the view to stop
 * pulling before it checks. Other tests cover a second refresh waiting for the first to end, a
 * no-more-data footer that never loads, a pull that is not a click on a row, and an EmptyView
 * overlay that lets the pull through.
 */
#include "GuiFixture.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/OverscrollTracker.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"

#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {
// A list of rows 40 points high in a 300 x 400 view.
struct List
{
    explicit List(int rows)
    {
        view.resize(300, 400);
        view.setModel(&model);
        // Per-pixel scrolling, so wheel notches and drags move the list by points and not by whole
        // rows.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setUniformItemSizes(true);
        QVariantList values;
        for (int i = 0; i < rows; ++i)
            values << QStringLiteral("row %1").arg(i);
        model.setRows(values);
        header = new PullToRefreshHeader(&view);
        footer = new LoadMoreFooter(&view);
        view.show();
        // Settles first, so layout and scroll ranges exist before any test scrolls or gestures.
        GuiFixture::settle();
    }
    QWidget *port() { return view.viewport(); }
    void scrollTo(int where)
    {
        QScrollBar *bar = view.verticalScrollBar();
        // -1 is the top, 0 is half the maximum and 1 is the end. With 50 rows of 40 points in a
        // 400-point view, 0 lands roughly 800 points down. With 2 rows or none the maximum is 0,
        // so the top is also the end.
        bar->setValue(where < 0 ? bar->minimum() : where == 0 ? bar->maximum() / 2 : bar->maximum());
    }
    // Until a pull under way has been let go: a wheel's pull is, once the
    // wheel has rested. False when one is still held after the wait.
    bool waitForRelease()
    {
        // The trackers are looked up among all of the view's descendants. With none found the
        // result is false, so a list without trackers fails instead of passing.
        const QList<OverscrollTracker *> trackers = view.findChildren<OverscrollTracker *>();
        return !trackers.isEmpty() && GuiFixture::waitFor([&trackers] {
            return std::none_of(trackers.cbegin(), trackers.cend(),
                                [](const OverscrollTracker *tracker) { return tracker->isPulling(); });
        });
    }

    RowListModel model;
    QListView view;
    PullToRefreshHeader *header;
    LoadMoreFooter *footer;
};

// Where a gesture happens: -1 top, 0 middle, 1 end.
enum Gesture { WheelUp, WheelDown, DragDown, DragUp };
} // namespace

// Registers Gesture so addColumn and QFETCH can carry it as test data.
Q_DECLARE_METATYPE(Gesture)

class TestPullRefresh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pullsStartWorkOnlyPastTheEdge_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("position");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("amount"); // notches or points
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("loads");

        // The threshold lies between the rows: three wheel notches start work and one does not; a
        // 90-point drag does and a 40-point one does not.
        QTest::newRow("wheel up at the top") << 50 << -1 << WheelUp << 3 << 1 << 0;
        QTest::newRow("one notch is not enough") << 50 << -1 << WheelUp << 1 << 0 << 0;
        QTest::newRow("wheel up in the middle scrolls") << 50 << 0 << WheelUp << 3 << 0 << 0;
        QTest::newRow("drag down at the top") << 50 << -1 << DragDown << 90 << 1 << 0;
        QTest::newRow("short drag down") << 50 << -1 << DragDown << 40 << 0 << 0;
        QTest::newRow("drag down in the middle") << 50 << 0 << DragDown << 90 << 0 << 0;
        QTest::newRow("wheel down at the end") << 50 << 1 << WheelDown << 3 << 0 << 1;
        QTest::newRow("wheel down in the middle scrolls") << 50 << 0 << WheelDown << 3 << 0 << 0;
        QTest::newRow("drag up at the end") << 50 << 1 << DragUp << 90 << 0 << 1;
        // At the top only a pull down counts; dragging up there just scrolls.
        QTest::newRow("drag up at the top") << 50 << -1 << DragUp << 90 << 0 << 0;
        QTest::newRow("short list: wheel up") << 2 << -1 << WheelUp << 3 << 1 << 0;
        QTest::newRow("short list: wheel down") << 2 << -1 << WheelDown << 3 << 0 << 1;
        QTest::newRow("empty list: drag down") << 0 << -1 << DragDown << 90 << 1 << 0;
    }

    void pullsStartWorkOnlyPastTheEdge()
    {
        QFETCH(int, rows);
        QFETCH(int, position);
        QFETCH(Gesture, gesture);
        QFETCH(int, amount);
        QFETCH(int, refreshes);
        QFETCH(int, loads);
        List list(rows);
        list.scrollTo(position);
        QSignalSpy refresh(list.header, &PullToRefreshHeader::refreshRequested);
        QSignalSpy more(list.footer, &LoadMoreFooter::loadMoreRequested);

        const QPoint middle = list.port()->rect().center();
        switch (gesture) {
        case WheelUp:
            GuiFixture::wheel(list.port(), amount);
            break;
        case WheelDown:
            GuiFixture::wheel(list.port(), -amount);
            break;
        case DragDown:
            // Both drags start 100 points from the centre and move toward it by amount, so they
            // stay inside the viewport. For 90 the drag goes from centre-100 to centre-10.
            GuiFixture::drag(list.port(), middle - QPoint(0, 100), middle - QPoint(0, 100 - amount));
            break;
        case DragUp:
            GuiFixture::drag(list.port(), middle + QPoint(0, 100), middle + QPoint(0, 100 - amount));
            break;
        }
        QVERIFY(list.waitForRelease());
        QCOMPARE(refresh.count(), refreshes);
        QCOMPARE(more.count(), loads);
        // A strip stays visible only while its work is under way, so after a short or mid-list
        // gesture both are hidden again.
        QCOMPARE(list.header->isRefreshing(), refreshes > 0);
        QCOMPARE(list.footer->isLoading(), loads > 0);
        QCOMPARE(list.header->isVisible(), refreshes > 0);
        QCOMPARE(list.footer->isVisible(), loads > 0);
    }

    void noSecondRefreshUntilTheFirstEnds()
    {
        List list(50);
        QSignalSpy refresh(list.header, &PullToRefreshHeader::refreshRequested);
        // Starting a refresh from code emits refreshRequested at once and shows the Working state.
        list.header->beginRefreshing();
        QCOMPARE(refresh.count(), 1);
        QVERIFY(list.header->isVisible());
        QCOMPARE(list.header->state(), PullIndicator::State::Working);

        // While working, neither a second begin nor a pull at the top emits again.
        list.header->beginRefreshing();
        GuiFixture::wheel(list.port(), 4);
        QVERIFY(list.waitForRelease());
        QCOMPARE(refresh.count(), 1);

        list.header->endRefreshing();
        QVERIFY(!list.header->isVisible());
        // Once the refresh has ended, the list is still at the top, so the same pull starts the
        // second one.
        GuiFixture::wheel(list.port(), 4);
        QVERIFY(list.waitForRelease());
        QCOMPARE(refresh.count(), 2);
    }

    void stripSaysWhatReleasingDoes()
    {
        List list(50);
        const QPoint from = list.port()->rect().center() - QPoint(0, 100);
        QTest::mousePress(list.port(), Qt::LeftButton, Qt::NoModifier, from);
        // dy is measured from the press point and reached in four steps with a pause between each,
        // so the tracker sees a gradual pull.
        const auto moveTo = [&](int dy) {
            for (int i = 1; i <= 4; ++i) {
                QTest::mouseMove(list.port(), from + QPoint(0, dy * i / 4));
                QTest::qWait(GuiFixture::kDragStepMs);
            }
        };
        moveTo(30);
        QTRY_COMPARE(list.header->state(), PullIndicator::State::Pulling);
        QVERIFY(list.header->isVisible());
        moveTo(100);
        // 30 points shows Pulling and 100 points shows ReadyToRelease; dropping back to 20 returns
        // to Pulling.
        QTRY_COMPARE(list.header->state(), PullIndicator::State::ReadyToRelease);
        // Back up again before letting go: nothing starts.
        moveTo(20);
        QTRY_COMPARE(list.header->state(), PullIndicator::State::Pulling);
        QTest::qWait(GuiFixture::kDragHoldMs);
        QTest::mouseRelease(list.port(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 20));
        // Checked without waiting: letting go below the threshold goes straight back to Idle and
        // hides the strip.
        QCOMPARE(list.header->state(), PullIndicator::State::Idle);
        QVERIFY(!list.header->isVisible());
    }

    void noMoreDataOnlySaysSo()
    {
        List list(50);
        list.scrollTo(1);
        QSignalSpy more(list.footer, &LoadMoreFooter::loadMoreRequested);
        list.footer->setNoMoreData(true);
        GuiFixture::wheel(list.port(), -4);
        // At the end with no more data, the footer says so while the wheel pulls but emits
        // nothing. Even beginLoading from code is ignored and leaves the footer hidden.
        QCOMPARE(list.footer->state(), PullIndicator::State::NoMore);
        QVERIFY(list.footer->isVisible());
        QVERIFY(list.waitForRelease());
        list.footer->beginLoading();
        QCOMPARE(more.count(), 0);
        QVERIFY(!list.footer->isVisible());

        list.footer->setNoMoreData(false);
        GuiFixture::wheel(list.port(), -4);
        QVERIFY(list.waitForRelease());
        QCOMPARE(more.count(), 1);
        // Set while loading, it shows once the loading has ended.
        list.footer->setNoMoreData(true);
        QVERIFY(list.footer->isLoading());
        list.footer->endLoading();
        QVERIFY(list.footer->hasNoMoreData());
        // The flag is kept, yet endLoading hides the footer instead of showing NoMore.
        QVERIFY(!list.footer->isVisible());
    }

    void aPullIsNoTapOnTheRowUnderIt()
    {
        List list(50);
        QSignalSpy clicked(&list.view, &QAbstractItemView::clicked);
        const QPoint row = list.view.visualRect(list.model.index(1)).center();
        GuiFixture::tap(list.port(), row);
        // A plain tap on row 1 gives the one click that the drag below must not add to.
        QCOMPARE(clicked.count(), 1);

        // Pressed and released on the same row, pulled past the top between.
        const QRect rect = list.view.visualRect(list.model.index(0));
        QVERIFY(rect.height() > 10);
        const QPoint from(rect.center().x(), rect.top() + 1);
        // Starts 1 point below the top of row 0 and moves down by its height less 3, so the
        // release lands on the same row, as the next check confirms.
        GuiFixture::drag(list.port(), from, from + QPoint(0, rect.height() - 3));
        QCOMPARE(list.view.indexAt(from + QPoint(0, rect.height() - 3)), list.model.index(0));
        QCOMPARE(clicked.count(), 1);
        // Ends whatever refresh the pull may have begun.
        list.header->endRefreshing();
    }

    void emptyViewOverTheListLetsThePullThrough()
    {
        List list(0);
        auto *empty = new EmptyView;
        empty->setText(QStringLiteral("没有数据"));
        empty->overlay(&list.view);
        empty->show();
        // The overlay covers exactly the viewport.
        QCOMPARE(empty->geometry(), list.port()->rect());
        QSignalSpy refresh(list.header, &PullToRefreshHeader::refreshRequested);

        const QPoint middle = empty->rect().center();
        // A 90-point drag begun on the overlay still reaches the header and starts exactly one
        // refresh.
        GuiFixture::drag(empty, middle, middle + QPoint(0, 90));
        QCOMPARE(refresh.count(), 1);

        list.view.resize(320, 500);
        GuiFixture::settle();
        // After the view is resized, the overlay follows the new viewport.
        QCOMPARE(empty->geometry(), list.port()->rect());
    }
};

QTEST_MAIN(TestPullRefresh)
#include "tst_pullrefresh.moc"
