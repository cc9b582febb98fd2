// The carousels and pictures above the mall's lists are the lists' header
// views: they scroll away with the rows, and the rows under them keep
// their taps.
#include "FakeService.h"
#include "GuiFixture.h"
#include "MallScreens.h"
#include "mall/browse/KVTGoodsCategaoryViewController.h"
#include "mall/offers/KVTHighQualityViewController.h"
#include "mall/offers/KVTSuperSaleController.h"
#include "mall/offers/KVTTimeLimitRushViewController.h"
#include "platform/ListHeaderView.h"
#include "platform/PagedListController.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/TapGuard.h"
#include "ui/KVTBannerCell.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QListView>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWindow>

namespace {
// A fixed clock in milliseconds that the fake answers report as currentTime; every generated good
// ends 3600000 ms (one hour) after it, so all of them are running offers at that time.
const qint64 kNow = 1715493600000;

// Builds count goods rows with product ids g0, g1, … and names numbered from 1, all with the same
// score and times; goods(10) gives the ten rows the carousel screens need to scroll past their
// header.
QJsonArray goods(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"productid", QString("g%1").arg(i)},
                                {"name", "好物" + QString::number(i + 1)},
                                {"score", "990"},
                                {"endtime", kNow + 3600000},
                                {"starttime", "2016-05-03 09:30:00"}});
    return list;
}

// Builds count carousel entries, each with an image URL, a product id and a link numbered by its
// index, e.g. pictures(2) gives ids p0 and p1; the same builder feeds the special-sale page's six
// web pictures.
QJsonArray pictures(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"imageUrl", QString("http://127.0.0.1:1/%1.png").arg(i)},
                                {"tProductId", QString("p%1").arg(i)},
                                {"linkUrl", "http://example.com/"},
                                {"title", "活动"}});
    return list;
}

// Picks the screen that open() builds; the drag test's data lists the rush screen twice, once for
// its carousel and once for its switch bar.
enum class Which { HighQuality, Rush, SuperSale, Browser };
// How the drag test moves the finger: Slow goes through GuiFixture::drag, Flick sends three moves
// 16 ms of event time apart through fastDrag, and Batched sends the same three moves with no time
// between them.
enum class Speed { Slow, Flick, Batched };

// A drag sent as the window gets it from the system: moves every stepMs
// of event time, none of it waited for, so the scroller's clock does not
// tick in between. A step of 0 is a pointer that outran the window: press,
// moves and release come in one batch with one timestamp.
void fastDrag(QWidget *widget, QPoint from, QPoint to, int steps, int stepMs)
{
    QWindow *window = widget->window()->windowHandle();
    // Kept across calls and pushed 10000 ms on at each drag, so event times only grow from one
    // drag to the next and a press never carries an older time than the last release.
    static int timestamp = 1000000;
    timestamp += 10000;
    // Maps the widget point through global coordinates into the window's own frame, because the
    // event is handed to the top-level window as the system would deliver it, and the window
    // routes it on to the widget.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button) {
        const QPoint global = widget->mapToGlobal(at);
        qt_handleMouseEvent(window, window->mapFromGlobal(global), global, buttons, button, type, Qt::NoModifier,
                            timestamp);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Move i lands at from + (to - from) * i / steps: for three steps over a 90 px upward drag the
    // moves fall 30, 60 and 90 px above the press, and the release repeats the last point.
    for (int i = 1; i <= steps; ++i) {
        timestamp += stepMs;
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton, Qt::NoButton);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
}

// What open() returns; a null list means the screen never showed its data in time, which every
// caller checks before using the other fields.
struct Opened
{
    QListView *list = nullptr;
    QWidget *header = nullptr;
    // The header height the screen declares; at the top of the list the first row starts exactly
    // this far down the viewport.
    int height = 0;
    // A row that opens a page, and the page it opens.
    int tapRow = 0;
    QString opens;
};
} // namespace
// Needed so the enums can be columns of QTest data and be read back with QFETCH.
Q_DECLARE_METATYPE(Which)
Q_DECLARE_METATYPE(Speed)

class TestListHeaders : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The screen with rows enough to scroll, once they are in.
    Opened open(GuiFixture &f, Which which)
    {
        // Returned unchanged, with a null list, when any wait below times out.
        Opened out;
        switch (which) {
        case Which::HighQuality: {
            // Ready once all ten goods are rows and the carousel exists, since the header only
            // gets its carousel from the answer.
            m_service.enqueueEnvelope("boutiquePage", QJsonObject{{"rollImageList", pictures(2)}, {"hotList", goods(10)}});
            auto *screen = f.pushPage<KVTHighQualityViewController>("PointMarket", "highQuality", false);
            if (!GuiFixture::waitFor([&] { return screen->products()->rowCount() == 10 && screen->carousel(); }))
                return out;
            out = {screen->baseTabelView(), screen->headView(), KVTHighQualityViewController::kHeaderHeight, 0,
                   "goodsDetails"};
            break;
        }
        case Which::Rush: {
            // Only the pictures are queued here; the ten rush goods come from the specialProduct
            // fallback installed in initTestCase, and the wait also needs the pull-to-refresh
            // header to have stopped refreshing.
            m_service.enqueueEnvelope("picLink", QJsonObject{{"rollImage", pictures(2)}});
            auto *screen = f.pushPage<KVTTimeLimitRushViewController>("PointMarket", "timeLimitRush", false);
            if (!GuiFixture::waitFor([&] {
                    return screen->currentProductsArray()->rowCount() == 10 && screen->carousel()
                        && !screen->refreshHeader()->isRefreshing();
                }))
                return out;
            out = {screen->baseTabelView(), screen->headView(), KVTTimeLimitRushViewController::kHeaderHeight, 0,
                   "goodsDetails"};
            break;
        }
        case Which::SuperSale: {
            QJsonArray preferences = pictures(6);
            // The body is written out whole so it carries currentTime = kNow beside errorCode and
            // data: one hot good and six preference pictures, and the screen counts as ready when
            // all six pictures are its banners.
            m_service.enqueue("preferentialPages",
                              FakeService::Answer::json(QJsonObject{
                                  {"errorCode", 0},
                                  {"currentTime", kNow},
                                  {"data", QJsonObject{{"rollImageList", pictures(2)},
                                                       {"hotList", goods(1)},
                                                       {"preferenceList", preferences}}}}));
            auto *screen = f.pushPage<KVTSuperSaleController>("Home", "SuperSale", false);
            if (!GuiFixture::waitFor([&] { return screen->singleBanner().size() == 6; }))
                return out;
            // The offer, the title row, then the pictures that open web pages.
            out = {screen->mainTableView(), screen->bannerCell(), KVTSuperSaleController::kBannerHeight, 2, "Web"};
            break;
        }
        case Which::Browser: {
            // One top category holding one second-level category with ten goods, so the list has
            // eleven rows: the category title and the ten goods.
            const QJsonObject second{{"productcategoryid", "101"}, {"name", "手机数码"}, {"products", goods(10)}};
            m_service.enqueueEnvelope("productCategoryDetail",
                                      QJsonArray{QJsonObject{{"productcategoryid", "10"},
                                                             {"name", "数码家电"},
                                                             {"categorypic", QJsonObject{{"imgurl", "http://127.0.0.1:1/c.png"}}},
                                                             {"secondlevelcategory", QJsonArray{second}}}});
            auto *screen = f.pushPage<KVTGoodsCategaoryViewController>("PointMarket", "goodsCategorys", false);
            if (!GuiFixture::waitFor([&] { return screen->pictureHeader() && screen->goodsTableView()->model()->rowCount() == 11; }))
                return out;
            // Row 0 is the second-level category's title.
            out = {screen->goodsTableView(), screen->pictureHeader(), KVTGoodsCategaoryViewController::kPictureHeight, 1,
                   "goodsDetails"};
            break;
        }
        }
        // Lets layout finish after the data arrives, so the geometry the tests read is final.
        GuiFixture::settle();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // Answers every specialProduct request, however often the screen asks: type "1" gets ten
        // goods and any other type an empty list; other paths get std::nullopt and are left to the
        // queued answers.
        m_service.setFallback([](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            if (request.path != "specialProduct")
                return std::nullopt;
            // Ten offers running now, none to come.
            return FakeService::Answer::json(QJsonObject{{"errorCode", 0},
                                                         {"currentTime", kNow},
                                                         {"data", request.value("type") == "1" ? goods(10) : QJsonArray{}}});
        });
        // Product and web pages are registered so a tapped row lands on a PlaceholderScreen whose
        // identifier the tests compare.
        MallScreens::registerProductAndWebPages({"PointMarket/searchGoods"});
    }
    // Clears queued answers and seen requests so no case sees another's.
    void init() { m_service.reset(); }

    void headerScrollsWithTheRows_data()
    {
        QTest::addColumn<Which>("which");
        QTest::newRow("high-quality carousel") << Which::HighQuality;
        QTest::newRow("rush carousel and switch bar") << Which::Rush;
        QTest::newRow("special-sale carousel") << Which::SuperSale;
        QTest::newRow("browser's category picture") << Which::Browser;
    }

    void headerScrollsWithTheRows()
    {
        QFETCH(Which, which);
        GuiFixture f;
        const Opened opened = open(f, which);
        QVERIFY(opened.list);
        QListView *list = opened.list;
        const QModelIndex first = list->model()->index(0, 0);

        // At the top: the header, then the first row right under it.
        QVERIFY(MallScreens::headsList(list, opened.header));
        QCOMPARE(opened.header->height(), opened.height);
        QCOMPARE(ListHeaderView::rowRect(list, first).top(), opened.height);

        // At the end, the header is gone above the rows.
        QScrollBar *bar = list->verticalScrollBar();
        // The list must scroll further than the header is tall, otherwise scrolling to the end
        // could not take the header fully out of view.
        QVERIFY(bar->maximum() > opened.height);
        bar->setValue(bar->maximum());
        QVERIFY(opened.header->geometry().bottom() < 0);
        // The last row ends at the list's end.
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        // QRect::bottom() is top + height - 1, so a last row flush with the list's end ends at the
        // viewport height minus one.
        QCOMPARE(list->visualRect(last).bottom(), list->viewport()->height() - 1);
        bar->setValue(0);
        QCOMPARE(opened.header->y(), 0);

        // A press that reaches the list over its header is no row's.
        Screen *screen = f.topScreen();
        // Four pixels above the first row, inside the header's lower edge; the unchanged top
        // screen afterwards shows that no row took the press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, opened.height - 4));
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), screen);

        // The rows keep their own taps.
        const QRect row = ListHeaderView::rowRect(list, list->model()->index(opened.tapRow, 0));
        // The tap row must lie below the header so the tap cannot land on the header instead.
        QVERIFY(row.top() >= opened.height);
        GuiFixture::tap(list->viewport(), row.center());
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != screen; }));
        auto *target = qobject_cast<PlaceholderScreen *>(f.topScreen());
        QVERIFY(target);
        QCOMPARE(target->identifier(), opened.opens);
    }

    // A drag that starts anywhere on a header moves its list like a drag on
    // the rows, however fast the finger goes, and opens nothing.
    void aDragFromTheHeaderMovesTheList_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("fromY");
        QTest::addColumn<Speed>("speed");
        // fromY is a viewport y inside each header; the rush switch bar is reached 20 px above the
        // header's bottom edge.
        const struct
        {
            const char *name;
            Which which;
            int fromY;
        } headers[] = {{"browser's category picture", Which::Browser, 40},
                       {"high-quality carousel", Which::HighQuality, 60},
                       {"rush carousel", Which::Rush, 60},
                       {"rush switch bar", Which::Rush, KVTTimeLimitRushViewController::kHeaderHeight - 20},
                       {"special-sale carousel", Which::SuperSale, 60}};
        const struct
        {
            const char *name;
            Speed speed;
        } speeds[] = {{"slow", Speed::Slow}, {"flick", Speed::Flick}, {"batched", Speed::Batched}};
        // Every header with every speed: five starts by three speeds give fifteen rows.
        for (const auto &header : headers)
            for (const auto &speed : speeds)
                QTest::addRow("%s, %s", header.name, speed.name) << header.which << header.fromY << speed.speed;
    }

    void aDragFromTheHeaderMovesTheList()
    {
        QFETCH(Which, which);
        QFETCH(int, fromY);
        QFETCH(Speed, speed);
        GuiFixture f;
        const Opened opened = open(f, which);
        QVERIFY(opened.list);
        QListView *list = opened.list;
        QVERIFY(MallScreens::headsList(list, opened.header));
        QScrollBar *bar = list->verticalScrollBar();
        QVERIFY(bar->maximum() > opened.height);
        Screen *screen = f.topScreen();

        const int distance = 90;
        const QPoint from(list->viewport()->width() / 2, fromY);
        // The finger moves 90 px up, which scrolls the content down by about as much.
        const QPoint to = from - QPoint(0, distance);
        GuiFixture::waitForInput();
        switch (speed) {
        case Speed::Slow:
            GuiFixture::drag(list->viewport(), from, to);
            break;
        case Speed::Flick:
            fastDrag(list->viewport(), from, to, 3, 16);
            break;
        case Speed::Batched:
            fastDrag(list->viewport(), from, to, 3, 0);
            break;
        }
        // A flick can keep the scroller coasting after the release, so the checks wait until it
        // has stopped.
        QTRY_VERIFY(QScroller::scroller(list->viewport())->state() == QScroller::Inactive);
        GuiFixture::settle();

        // The list moved at least as far as the finger went, less the
        // distance that tells a drag from a tap; header and rows together.
        const int offset = bar->value();
        // With a tap slop of s pixels, a 90 px drag must scroll at least 90 - 2s; the actual
        // offset is printed on failure.
        QVERIFY2(offset >= distance - 2 * TapGuard::kTapSlop, qPrintable(QString::number(offset)));
        // Only a slow drag is held to the finger's distance; a flick or a batch may coast further.
        if (speed == Speed::Slow)
            QVERIFY2(offset <= distance, qPrintable(QString::number(offset)));
        // Header and first row moved up by the same offset, e.g. with a header of height h and an
        // offset of 80 the header sits at -80 and the first row at h - 80.
        QCOMPARE(opened.header->y(), -offset);
        QCOMPARE(ListHeaderView::rowRect(list, list->model()->index(0, 0)).top(), opened.height - offset);
        QCOMPARE(f.topScreen(), screen);
    }
};

QTEST_MAIN(TestListHeaders)
#include "tst_listheaders.moc"
