/*
 * Drives the exchange-record and favourites screens against a fake service to check their paging,
 * their empty view, what a row tap opens, and how the favourites cell formats stock and points.
 * Each test queues canned answers on FakeService before calling open(). open() takes the screen
 * from the "Mine" storyboard, pushes it on the fixture's navigation stack and collects its model,
 * empty view and list into a ListScreen. The service base and user id are set once in
 * initTestCase, and the service is reset before every test. The data-driven tests run the same
 * steps on both screens and pick the JSON builder by identifier.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/lists/KVTCareGoodsCell.h"
#include "mall/lists/KVTCareGoodsController.h"
#include "mall/lists/KVTConvertRecordController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QListView>
#include <QTest>

namespace {
// Builds count exchange records whose names differ only by index; every other field is the same
// fixed string. A count of 0 gives an empty array.
QJsonArray records(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"name", QString("商品%1").arg(i)}, {"exchangeDate", "2016-05-01"},
                                {"exchangeTime", "09:30"}, {"usepoint", "100"}, {"num", "1"}});
    return list;
}

// Builds count favourites with productId "p" plus the index, so favourites(2) yields p0 and p1.
// The tap test relies on this when it expects "p1" from the second row. Score is a JSON number and
// stock a string.
QJsonArray favourites(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"mergeName", QString("收藏%1").arg(i)}, {"score", 2990}, {"pic1Url", ""},
                                {"stock", "3"}, {"productId", QString("p%1").arg(i)}});
    return list;
}

// Rows, empty view and the list of either screen, whichever it is.
struct ListScreen
{
    // All four pointers are borrowed from the screen that open() pushes; ListScreen owns none of
    // them.
    Screen *screen = nullptr;
    RowListModel *rows = nullptr;
    EmptyView *empty = nullptr;
    QListView *table = nullptr;
};

// Callers enqueue the page-1 answer before calling this, because the tests expect the pushed
// screen to ask for page 1 on its own. Any identifier whose screen is not a
// KVTConvertRecordController is taken as KVTCareGoodsController without a check, so only
// "convertRecord" and "care" are supported.
ListScreen open(GuiFixture &f, const QString &identifier)
{
    Screen *screen = Storyboard::instantiate("Mine", identifier);
    screen->setHidesBottomBarWhenPushed(true);
    f.topScreen()->navigationController()->pushViewController(screen);
    // qobject_cast yields null for the other screen type, so this picks the accessors by the
    // screen's actual class.
    if (auto *records = qobject_cast<KVTConvertRecordController *>(screen))
        return {screen, records->dataArray(), records->noRecordView(), records->tableView()};
    auto *care = qobject_cast<KVTCareGoodsController *>(screen);
    return {screen, care->dataArray(), care->noCareGoodsView(), care->tableView()};
}
} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

    FakeService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once for the whole class: every screen's requests go to the fake, and the user id
        // "u1" must come back as the userId parameter.
        m_service.useAsServiceBase();
        KVTUserModel::sharedUserModel()->setUid("u1");
    }
    // QTest calls init before each test function and each data row, so answers queued in one row
    // cannot reach the next.
    void init() { m_service.reset(); }

    // Each row pairs a storyboard identifier with the service path that screen requests.
    void pagesAndAppearances_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("path");
        QTest::newRow("exchange records") << "convertRecord" << "getExchangeRecord";
        QTest::newRow("favourites") << "care" << "productFavoriteList";
    }

    void pagesAndAppearances()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, path);
        // Fifty rows match the pageSize checked below, so page 1 arrives full.
        const QJsonArray page1 = identifier == "care" ? favourites(50) : records(50);
        m_service.enqueueEnvelope(path, page1);
        GuiFixture f;
        ListScreen s = open(f, identifier);
        const auto first = m_service.waitForRequest(path);
        QVERIFY(first);
        // A QStringList comparison checks both the parameter names and their order.
        QCOMPARE(first->keys(), QStringList({"access_token", "userId", "pageIndex", "pageSize"}));
        QCOMPARE(first->value("userId"), QString("u1"));
        QCOMPARE(first->value("pageIndex"), QString("1"));
        QCOMPARE(first->value("pageSize"), QString("50"));
        QVERIFY(GuiFixture::waitFor([&] { return s.rows->rowCount() == 50; }));

        // A failed next page keeps the rows and asks the same page again.
        m_service.enqueue(path, FakeService::Answer::raw("x", "application/json", 500));
        // loadMore is called on the screen's pager directly rather than by scrolling. The request
        // for page 2 gets the queued 500 answer.
        s.screen->findChild<PagedListController *>()->loadMore();
        // The failed request still asked for page 2, and the 50 rows must survive it.
        QCOMPARE(m_service.waitForRequest(path)->value("pageIndex"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(s.screen->view()) == "呀！网络开小差了~"; }));
        QCOMPARE(s.rows->rowCount(), 50);
        // The retry asks for page 2 again and appends, giving 50 + 2 = 52 rows.
        m_service.enqueueEnvelope(path, identifier == "care" ? favourites(2) : records(2));
        s.screen->findChild<PagedListController *>()->loadMore();
        QCOMPARE(m_service.waitForRequest(path)->value("pageIndex"), QString("2"));
        QVERIFY(GuiFixture::waitFor([&] { return s.rows->rowCount() == 52; }));

        // Back from another screen: page 1 again, replacing.
        m_service.enqueueEnvelope(path, identifier == "care" ? favourites(1) : records(1));
        // Pushing a throwaway screen and popping it makes this screen visible again. The test
        // expects a page-1 request that replaces the 52 rows with the single queued record.
        s.screen->navigationController()->pushViewController(Storyboard::instantiate("Nowhere", "x"));
        s.screen->navigationController()->popViewControllerAnimated(true);
        QCOMPARE(m_service.waitForRequest(path)->value("pageIndex"), QString("1"));
        QVERIFY(GuiFixture::waitFor([&] { return s.rows->rowCount() == 1; }));
    }

    void emptyFirstPage_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("path");
        QTest::newRow("exchange records") << "convertRecord" << "getExchangeRecord";
        QTest::newRow("favourites") << "care" << "productFavoriteList";
    }

    void emptyFirstPage()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, path);
        // An empty page 1 must bring up the empty view.
        m_service.enqueueEnvelope(path, QJsonArray());
        GuiFixture f;
        ListScreen s = open(f, identifier);
        QVERIFY(GuiFixture::waitFor([&] { return s.empty->isVisible(); }));
        // Only the exchange-record screen has a topView, which is hidden while the list is empty.
        // For favourites the cast is null and those checks are skipped.
        auto *recordList = qobject_cast<KVTConvertRecordController *>(s.screen);
        if (recordList)
            QVERIFY(!recordList->topView()->isVisible());

        m_service.enqueueEnvelope(path, identifier == "care" ? favourites(3) : records(3));
        // refresh() asks for page 1 again; three rows must replace the empty view.
        s.screen->findChild<PagedListController *>()->refresh();
        QVERIFY(GuiFixture::waitFor([&] { return s.rows->rowCount() == 3; }));
        QVERIFY(!s.empty->isVisible());
        if (recordList)
            QVERIFY(recordList->topView()->isVisible());
    }

    void favouriteOpensItsProductRecordNothing()
    {
        m_service.enqueueEnvelope("productFavoriteList", favourites(2));
        GuiFixture f;
        ListScreen care = open(f, "care");
        QVERIFY(GuiFixture::waitFor([&] { return care.rows->rowCount() == 2; }));
        // Settling first lets the list lay out, so visualRect gives the row's drawn position.
        GuiFixture::settle();
        // Row 1 holds the second favourite, whose productId is "p1".
        const QRect second = care.table->visualRect(care.rows->index(1));
        GuiFixture::tap(care.table->viewport(), second.center());
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTGoodsDetailsViewController *>(f.topScreen()); }));
        auto *detail = qobject_cast<KVTGoodsDetailsViewController *>(f.topScreen());
        QCOMPARE(detail->productModel().productid, QString("p1"));
        QVERIFY(detail->hidesBottomBarWhenPushed());

        m_service.enqueueEnvelope("getExchangeRecord", records(2));
        // A second fixture opens the record screen on its own stack, so its top screen is checked
        // apart from the first.
        GuiFixture g;
        ListScreen rec = open(g, "convertRecord");
        QVERIFY(GuiFixture::waitFor([&] { return rec.rows->rowCount() == 2; }));
        GuiFixture::settle();
        GuiFixture::tap(rec.table->viewport(), rec.table->visualRect(rec.rows->index(0)).center());
        GuiFixture::settle();
        // Tapping an exchange record pushes nothing, so the record list stays on top.
        QCOMPARE(g.topScreen(), rec.screen);
    }

    // Zero, empty, non-numeric and negative stock all read as out of stock. "1" and " 5" read as
    // in stock, so a leading blank does not spoil the number.
    void stock_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "0" << "库存量: 无货";
        QTest::newRow("empty") << "" << "库存量: 无货";
        QTest::newRow("word") << "abc" << "库存量: 无货";
        QTest::newRow("negative") << "-1" << "库存量: 无货";
        QTest::newRow("one") << "1" << "库存量: 有货";
        QTest::newRow("leading blank") << " 5" << "库存量: 有货";
    }

    void stock()
    {
        QFETCH(QString, stock);
        QFETCH(QString, text);
        const StyledText styled = KVTCareGoodsCell::stockText(stock);
        QCOMPARE(styled.toPlainText(), text);
        // Only "有货" is coloured.
        QColor coloured;
        // Any coloured run must be exactly "有货". The final check then requires that such a run
        // exists exactly when the text ends with it.
        for (const StyledText::Run &run : styled.runs()) {
            if (run.color.isValid()) {
                coloured = run.color;
                QCOMPARE(run.text, QString("有货"));
            }
        }
        QCOMPARE(coloured.isValid(), text.endsWith("有货"));
    }

    void pointsKeepTheirText()
    {
        // The score string is kept as given, and two spaces and the unit follow it. The last run
        // is compared field by field and carries no colour.
        const StyledText grades = KVTCareGoodsCell::gradesText("2990");
        QCOMPARE(grades.toPlainText(), QString("2990  积分"));
        QCOMPARE(grades.runs().last(), (StyledText::Run{"  积分", QColor(), 12, false}));
    }
};

// QTEST_MAIN builds the application and runs the private slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
