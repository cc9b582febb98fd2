/*
 * Checks the item geometry and taps of a painted two-column goods grid, with and without a header
 * widget above the items, and that the header scrolls with them.
 */
#include "GuiFixture.h"
#include "platform/PaintedGoodsGrid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class TestPaintedGoodsGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("phone, header") << 375 << 155;
        QTest::newRow("narrow, no header") << 320 << 0;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(int, headerHeight);
        PaintedGoodsGrid grid;
        grid.setFrameShape(QFrame::NoFrame);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.resize(width, 900);
        if (headerHeight)
            grid.setHeaderWidget(new QWidget, headerHeight);
        grid.setItems({"a", "b", "c"});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The two columns share the width minus 50: at 375 wide each item is 162 wide, the left
        // column at x 15 and the right one ending 16 from the edge, in rows 169 high with 10
        // between them and 10 below the header.
        const int itemWidth = (width - 50) / 2;
        QCOMPARE(grid.itemRect(0), QRect(15, headerHeight + 10, itemWidth, 169));
        QCOMPARE(grid.itemRect(1), QRect(width - 16 - itemWidth, headerHeight + 10, itemWidth, 169));
        QCOMPARE(grid.itemRect(2), QRect(15, headerHeight + 10 + 169 + 10, itemWidth, 169));
        // An index past the last item gives a null rect.
        QCOMPARE(grid.itemRect(3), QRect());

        QSignalSpy tapped(&grid, &PaintedGoodsGrid::itemTapped);
        GuiFixture::tap(grid.viewport(), grid.itemRect(1).center());
        // A tap in the gap between the columns and one where no fourth item exists emit nothing,
        // so only the tap on item 1 counts, with its index and value.
        GuiFixture::tap(grid.viewport(), QPoint(width / 2, grid.itemRect(2).center().y())); // between the columns
        GuiFixture::tap(grid.viewport(), QPoint(width - 30, grid.itemRect(2).center().y())); // no fourth item
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(tapped.first().at(0).toInt(), 1);
        QCOMPARE(tapped.first().at(1).toString(), QString("b"));
    }

    void headerScrollsWithTheGoods()
    {
        PaintedGoodsGrid grid;
        grid.resize(375, 300);
        auto *header = new QWidget;
        grid.setHeaderWidget(header, 155);
        QVariantList many;
        for (int i = 0; i < 20; ++i)
            many << i;
        grid.setItems(many);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The header spans the viewport width at the top, and scrolling by 100 moves it to -100,
        // as a child of the scrolled area.
        QCOMPARE(header->geometry(), QRect(0, 0, grid.viewport()->width(), 155));
        grid.verticalScrollBar()->setValue(100);
        QCOMPARE(header->y(), -100);
        // New items keep the header.
        grid.setItems({1});
        QCOMPARE(grid.headerWidget(), header);
    }
};

QTEST_MAIN(TestPaintedGoodsGrid)
#include "tst_paintedgoodsgrid.moc"
