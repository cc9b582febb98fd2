/*
 * Tests a list whose rows are painted by a delegate rather than built from widgets. OrderRows
 * paints a remote picture and a button in each 100-high row and declares two hit regions: a tap
 * inside one emits regionTapped with its value, and a tap elsewhere on the row emits rowTapped.
 * The List helper fills a RowListModel with ids o0, o1 and so on, then shows it. The tests cover
 * how press and release points decide a tap, a drag over a button, one request for a picture
 * shared by many rows, repainting only the rows waiting for a picture, and RowListModel's edit
 * rules; init clears the image loader's caches so each test makes its own picture requests.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {
// An order-like row 100 points high: a picture at the left, a "logistics"
// button and a product area that carry values.
class OrderRows : public PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;
    // Picture URL used by every row not listed in pictureUrls.
    QString pictureUrl;
    // Rows that show another picture than pictureUrl.
    QHash<int, QString> pictureUrls;
    // paints counts every paintRow call and paintsOfRow counts them per row; both are mutable
    // because paintRow is const.
    mutable int paints = 0;
    mutable QHash<int, int> paintsOfRow;

    // Row-relative rects shared by painting, hit regions and the tests: the picture sits 10 in and
    // measures 80x80, the button is 90 in from the right and 60 down, and the product area covers
    // the left 200 of the row.
    static QRect pictureRect(const QRect &row) { return QRect(row.left() + 10, row.top() + 10, 80, 80); }
    static QRect buttonRect(const QRect &row) { return QRect(row.right() - 90, row.top() + 60, 80, 30); }
    static QRect productRect(const QRect &row) { return QRect(row.left(), row.top(), 200, 100); }

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        ++paints;
        ++paintsOfRow[index.row()];
        // Rows listed in pictureUrls use their own URL, and all others fall back to pictureUrl.
        drawRemoteImage(painter, pictureRect(rect), pictureUrls.value(index.row(), pictureUrl),
                        QStringLiteral("login@2_11"));
        painter->fillRect(buttonRect(rect), Qt::gray);
    }
    int rowHeight(const QModelIndex &, int) const override { return 100; }
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override
    {
        // Region values carry the row's id from RowRole, so a tap on row 1's button gives
        // "logistics:o1".
        const QString id = index.data(RowListModel::RowRole).toString();
        // The product area lies under the button; the button wins.
        return {{productRect(rect), "product:" + id}, {buttonRect(rect), "logistics:" + id}};
    }
};


struct List
{
    explicit List(int rows, const QString &url = QString())
    {
        view.resize(375, 600);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setSelectionMode(QAbstractItemView::NoSelection);
        // Every row has the same rowHeight of 100, which the uniform item sizes setting relies on.
        view.setUniformItemSizes(true);
        view.setModel(&model);
        delegate = new OrderRows(&view);
        delegate->pictureUrl = url;
        QVariantList values;
        for (int i = 0; i < rows; ++i)
            values << QStringLiteral("o%1").arg(i);
        model.setRows(values);
        view.show();
        // Settling lays the rows out before row() is read from the view.
        GuiFixture::settle();
    }
    QRect row(int i) const { return view.visualRect(model.index(i)); }
    RowListModel model;
    QListView view;
    OrderRows *delegate;
};
} // namespace

class TestPaintedRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_service.reset();
        RemoteImageLoader::shared()->clearMemoryCache();
        RemoteImageLoader::shared()->clearDiskCache();
    }

    void tapsReachRegionsAndRows_data()
    {
        QTest::addColumn<QString>("press");   // where in row 1: button, product, plain
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("region");  // value tapped, "" for none
        QTest::addColumn<int>("rowTaps");

        QTest::newRow("button") << "button" << "button" << "logistics:o1" << 0;
        QTest::newRow("product area") << "product" << "product" << "product:o1" << 0;
        QTest::newRow("plain part of the row") << "plain" << "plain" << "" << 1;
        // A tap counts only when press and release fall in the same region of the same row; any
        // mismatch emits neither signal.
        QTest::newRow("pressed on the button, let go on the product") << "button" << "product" << "" << 0;
        QTest::newRow("pressed on the product, let go on the row") << "product" << "plain" << "" << 0;
        QTest::newRow("let go on the next row") << "plain" << "next" << "" << 0;
    }

    void tapsReachRegionsAndRows()
    {
        QFETCH(QString, press);
        QFETCH(QString, release);
        QFETCH(QString, region);
        QFETCH(int, rowTaps);
        List list(10);
        QSignalSpy regions(list.delegate, &PaintedRowDelegate::regionTapped);
        QSignalSpy rows(list.delegate, &PaintedRowDelegate::rowTapped);
        const QRect row = list.row(1);
        auto pointFor = [&](const QString &where) {
            if (where == "button")
                return OrderRows::buttonRect(row).center();
            if (where == "product")
                return OrderRows::productRect(row).center() + QPoint(0, -30);
            if (where == "next")
                return list.row(2).center() + QPoint(100, 0);
            // The plain point lies to the right of the 200-wide product area and above the button,
            // so it hits no region.
            return QPoint(row.right() - 40, row.top() + 20);
        };
        QTest::mousePress(list.view.viewport(), Qt::LeftButton, Qt::NoModifier, pointFor(press));
        QTest::mouseRelease(list.view.viewport(), Qt::LeftButton, Qt::NoModifier, pointFor(release));

        QCOMPARE(regions.count(), region.isEmpty() ? 0 : 1);
        if (!region.isEmpty()) {
            QCOMPARE(regions.first().at(0).value<QModelIndex>().row(), 1);
            QCOMPARE(regions.first().at(1).toString(), region);
        }
        QCOMPARE(rows.count(), rowTaps);
        if (rowTaps)
            QCOMPARE(rows.first().at(0).value<QModelIndex>().row(), 1);
    }

    // A 20-point drag that starts on row 0's button, with a pull-to-refresh header on the view,
    // must count as no tap at all.
    void aPullOverAButtonIsNoTap()
    {
        List list(10);
        new PullToRefreshHeader(&list.view);
        QSignalSpy regions(list.delegate, &PaintedRowDelegate::regionTapped);
        QSignalSpy rows(list.delegate, &PaintedRowDelegate::rowTapped);
        const QPoint button = OrderRows::buttonRect(list.row(0)).topLeft() + QPoint(40, 2);
        GuiFixture::drag(list.view.viewport(), button, button + QPoint(0, 20));
        QCOMPARE(regions.count(), 0);
        QCOMPARE(rows.count(), 0);
    }

    // 2000 rows share one URL held back 100 ms: before it arrives the picture point shows another
    // colour, then red in both the first and the last row, with a single request in all.
    void manyRowsOnePictureOneRequest()
    {
        m_service.enqueue("pic/order.png", FakeService::Answer::png(QColor(Qt::red)).after(100));
        List list(2000, m_service.urlForPath("pic/order.png"));
        const QPoint probe = OrderRows::pictureRect(list.row(0)).center();
        const QColor placeholder = list.view.viewport()->grab().toImage().pixelColor(probe);
        QVERIFY(placeholder != QColor(Qt::red));
        // Visible rows only are painted, however long the list.
        QVERIFY2(list.delegate->paints < 40, qPrintable(QString::number(list.delegate->paints)));

        QTRY_COMPARE(list.view.viewport()->grab().toImage().pixelColor(probe), QColor(Qt::red));
        list.view.scrollToBottom();
        GuiFixture::settle();
        const QPoint last = OrderRows::pictureRect(list.row(1999)).center();
        QCOMPARE(list.view.viewport()->grab().toImage().pixelColor(last), QColor(Qt::red));
        QCOMPARE(m_service.requestCount("pic/order.png"), 1);
    }

    // An arriving picture repaints the rows that wait for it, not the list.
    void pictureRepaintsOnlyItsRows_data()
    {
        QTest::addColumn<QList<int>>("waiting");
        QTest::newRow("one row") << QList<int>{2};
        QTest::newRow("rows sharing the picture") << QList<int>{3, 4};
        QTest::newRow("first row") << QList<int>{0};
    }

    void pictureRepaintsOnlyItsRows()
    {
        QFETCH(QList<int>, waiting);
        // Only the waiting rows get the late URL; counts are cleared after a full repaint, so any
        // later count comes from the picture's arrival.
        m_service.enqueue("pic/late.png", FakeService::Answer::png(QColor(Qt::red)).after(300));
        List list(40);
        for (int row : waiting)
            list.delegate->pictureUrls.insert(row, m_service.urlForPath("pic/late.png"));
        list.view.viewport()->repaint();
        list.delegate->paintsOfRow.clear();

        QTRY_VERIFY(std::all_of(waiting.cbegin(), waiting.cend(),
                                [&](int row) { return list.delegate->paintsOfRow.value(row) > 0; }));
        GuiFixture::settle();
        // Rows 0 to 7 cover the 600-high view of 100-high rows, and none of them that is not
        // waiting may be painted again.
        for (int row = 0; row < 8; ++row) {
            if (!waiting.contains(row))
                QVERIFY2(list.delegate->paintsOfRow.value(row) == 0, qPrintable(QString("row %1 painted").arg(row)));
        }
        const QImage shown = list.view.viewport()->grab().toImage();
        for (int row : waiting)
            QCOMPARE(shown.pixelColor(OrderRows::pictureRect(list.row(row)).center()), QColor(Qt::red));
        QCOMPARE(m_service.requestCount("pic/late.png"), 1);
    }

    // appendRows with nothing emits no rowsInserted, replaceRow emits dataChanged, and
    // out-of-range indexes change nothing. The one-argument data call returns the stored row,
    // while an explicit DisplayRole gives an invalid value.
    void modelEdits()
    {
        RowListModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRows({"a", "b"});
        model.appendRows({});
        QCOMPARE(inserted.count(), 0);
        model.appendRows({"c"});
        QCOMPARE(inserted.count(), 1);
        model.replaceRow(1, "B");
        QCOMPARE(changed.count(), 1);
        // Index 7 and index -1 are both out of range, so these two calls leave the rows as they
        // were.
        model.replaceRow(7, "x");
        model.removeRowAt(-1);
        model.removeRowAt(0);
        QCOMPARE(model.rows(), QVariantList({"B", "c"}));
        QCOMPARE(model.data(model.index(1)), QVariant("c"));
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    }

private:
    FakeService m_service;
};

QTEST_MAIN(TestPaintedRows)
#include "tst_paintedrows.moc"
