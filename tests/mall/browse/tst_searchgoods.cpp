/*
 * Drives the goods search screen through a fake service that answers each endpoint from a queue
 * and records the requests it gets. Every GUI case opens the screen through openSearch, which
 * queues the hot-word answer, pushes the screen and waits for the word buttons. A case then queues
 * product-list answers before each search, so the screen's request finds one waiting. The cases
 * cover the static hot-word layout function, how words fit their buttons, the switch between the
 * hot-word cloud and the result list, paging, and error toasts. They also check that answers for a
 * search the user has moved on from never reach the list; init resets the service before each
 * case.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "mall/browse/KVTSearchGoodsViewController.h"
#include "mall/facade/KVTProductModel.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PlaceholderScreen.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using Frames = QList<QRect>;

namespace {
// Endpoint keys the fake service queues answers under and files requests by.
const QString kHotWords = QStringLiteral("hotWordsSearch");
const QString kProductList = QStringLiteral("productList");

// Builds a hot-word answer body: a hotwordList of entries with word_name and an id counting from
// "1", so {"VR", "耳机"} gives ids "1" and "2".
QJsonObject words(const QStringList &names)
{
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{{"word_name", names.at(i)}, {"id", QString::number(i + 1)}});
    return {{"hotwordList", list}};
}

// Builds count product rows whose productid is prefix plus index, e.g. goods("b", 2) gives "b0"
// and "b1", so a case can tell which answer filled the list.
QJsonArray goods(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"productid", QString("%1%2").arg(prefix).arg(i)}, {"name", prefix + "商品"}, {"score", "800"}});
    return list;
}

// Reads back the productid of each row in the results model, in row order.
QStringList ids(KVTSearchGoodsViewController *screen)
{
    QStringList out;
    for (int i = 0; i < screen->results()->rowCount(); ++i)
        out << screen->results()->rowAs<KVTProductModel>(i).productid;
    return out;
}
} // namespace

class TestSearchGoods : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The hot-word answer is queued before the push because the screen asks for hot words as it
    // opens. The wait result is not checked, and with an empty list it is met at once, so a caller
    // with no words must wait for the hot-word view itself.
    KVTSearchGoodsViewController *openSearch(GuiFixture &f, const QStringList &hot = {"耳机", "保温杯"})
    {
        m_service.enqueueEnvelope(kHotWords, words(hot));
        auto *screen = qobject_cast<KVTSearchGoodsViewController *>(Storyboard::instantiate("PointMarket", "searchGoods"));
        screen->setHidesBottomBarWhenPushed(true);
        f.topScreen()->navigationController()->pushViewController(screen, false);
        GuiFixture::waitFor([&] { return screen->hotWordButtons().size() == hot.size(); });
        return screen;
    }

    // Sets the whole text, then presses Return, the key the screen starts a search on.
    void searchFor(KVTSearchGoodsViewController *screen, const QString &text)
    {
        screen->searchBar()->setText(text);
        QTest::keyClick(screen->searchBar(), Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Points the app's service base at the fake service for the whole run.
        m_service.useAsServiceBase();
        // Registers a plain PlaceholderScreen under the goods details name so instantiating that
        // screen in these tests yields it.
        Storyboard::registerScreen("PointMarket", "goodsDetails",
                                   [] { return new PlaceholderScreen("PointMarket", "goodsDetails"); });
    }
    // Each case starts from a reset service, so answers queued or requests recorded by one case do
    // not affect the next.
    void init() { m_service.reset(); }

    void hotWordFrames_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("wordWidths");
        QTest::addColumn<Frames>("frames");
        // Expected frames follow a button that is its word's width plus 20 and 30 high, starting
        // at x 15 and y 30, with 15 between buttons and rows 40 apart: {30, 45} gives 50 at x 15
        // and 65 at x 15 + 50 + 15 = 80.
        QTest::newRow("no words") << 375 << QList<int>{} << Frames{};
        QTest::newRow("one line, 15 apart") << 375 << QList<int>{30, 45}
                                            << Frames{{15, 30, 50, 30}, {80, 30, 65, 30}};
        // Two 220-wide buttons cannot share a 375 line (250 + 220 > 375), so the second moves to x
        // 15, y 70.
        QTest::newRow("wraps") << 375 << QList<int>{200, 200} << Frames{{15, 30, 220, 30}, {15, 70, 220, 30}};
        // At 375 the limit W - 85 is 290; a 300 word is over it, so its button takes W - 30 = 345
        // rather than 320.
        QTest::newRow("wider than W - 85: W - 30 wide") << 375 << QList<int>{300} << Frames{{15, 30, 345, 30}};
        // A 340 word also gets 345 but is expected on the second row at y 70, and the next word
        // follows on a third row at y 110 with width 20 + 20 = 40.
        QTest::newRow("first word past the line: second line") << 375 << QList<int>{340, 20}
                                                               << Frames{{15, 70, 345, 30}, {15, 110, 40, 30}};
        // At 320 the third 120-wide button would end at 285 + 120 = 405, past the width, so it
        // wraps to x 15, y 70.
        QTest::newRow("narrow screen") << 320 << QList<int>{100, 100, 100} << Frames{{15, 30, 120, 30}, {150, 30, 120, 30}, {15, 70, 120, 30}};
    }

    void hotWordFrames()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, wordWidths);
        QFETCH(Frames, frames);
        // hotWordFrames is static, so the layout is checked without building a screen.
        QCOMPARE(KVTSearchGoodsViewController::hotWordFrames(width, wordWidths), frames);
    }

    // A word shows whole inside its button's padding, to its last pixel
    // ("VR" must not read "VF"); a word over the limit ends in "…". The
    // tap still searches the whole word.
    void hotWordFitsItsButton()
    {
        // Four copies of a long word run well past W - 85, so the third button has to be cut.
        const QString longWord = QString("超大容量真空保温杯").repeated(4);
        GuiFixture f;
        auto *screen = openSearch(f, {"VR", "耳机", longWord});
        const QList<QAbstractButton *> buttons = screen->hotWordButtons();
        QCOMPARE(buttons.size(), 3);
        for (QAbstractButton *button : buttons) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            // Asks the style for the room left for text inside the button's padding and requires
            // the text's full advance to fit in it, naming the button's text on failure.
            const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const qreal text = QFontMetricsF(button->font()).horizontalAdvance(button->text());
            QVERIFY2(inside.width() >= text, qPrintable(button->text()));
            // No button may reach past the right edge of the screen.
            QVERIFY(button->geometry().right() < MainScreen::width());
        }
        QCOMPARE(buttons.at(0)->text(), QString("VR"));
        QCOMPARE(buttons.at(1)->text(), QString("耳机"));
        QVERIFY(buttons.at(2)->text().endsWith(QChar(0x2026)));
        // The cut text, less its ellipsis, must be a prefix of the full word.
        QVERIFY(longWord.startsWith(buttons.at(2)->text().chopped(1)));
        QCOMPARE(buttons.at(2)->width(), MainScreen::width() - 30);

        // Tapping the cut button still puts the whole word in the search bar.
        GuiFixture::tap(buttons.at(2));
        QCOMPARE(screen->searchBar()->text(), longWord);
    }

    void hotWordsAndTheirTap()
    {
        GuiFixture f;
        auto *screen = openSearch(f, {"耳机", "保温杯", "T恤"});
        // The navigation bar is hidden while the search screen is on top.
        QVERIFY(f.topScreen()->navigationController()->isNavigationBarHidden());
        QVERIFY(screen->isShowingHotWords());
        QVERIFY(screen->hotWordView()->isVisible());
        QVERIFY(screen->bgImageView()->isVisible());
        // The pull-to-refresh header and load-more footer do not exist until a search has shown
        // results.
        QVERIFY(!screen->refreshHeader());
        QVERIFY(!screen->loadMoreFooter());
        QCOMPARE(screen->hotWordButtons().at(2)->text(), QString("T恤"));

        // Queued before the tap so the request the tap sends is answered with two rows.
        m_service.enqueueEnvelope(kProductList, goods("t", 2));
        GuiFixture::tap(screen->hotWordButtons().at(1));
        QCOMPARE(screen->searchBar()->text(), QString("保温杯"));
        const auto request = m_service.waitForRequest(kProductList);
        QVERIFY(request);
        // The request carries exactly these keys in this order; id goes out as "0" and productName
        // is the tapped word.
        QCOMPARE(request->keys(), QStringList({"access_token", "id", "productName", "pageIndex", "pageSize"}));
        QCOMPARE(request->value("id"), QString("0"));
        QCOMPARE(request->value("productName"), QString("保温杯"));
        QVERIFY(GuiFixture::waitFor([&] { return screen->results()->rowCount() == 2; }));
        // Results replace the hot-word cloud.
        QVERIFY(!screen->isShowingHotWords());
        QVERIFY(!screen->hotWordView()->isVisible());
        QVERIFY(screen->refreshHeader() && screen->loadMoreFooter());

        // Leaving shows the navigation bar again.
        screen->getBack();
        GuiFixture::settle();
        QVERIFY(!f.topScreen()->navigationController()->isNavigationBarHidden());
    }

    void noHotWordsShowsTheTitleOnly()
    {
        GuiFixture f;
        auto *screen = openSearch(f, {});
        // openSearch returns at once with no words, so this waits for the hot-word view itself.
        QVERIFY(GuiFixture::waitFor([&] { return screen->hotWordView(); }));
        QCOMPARE(screen->hotWordButtons().size(), 0);
        auto *title = screen->hotWordView()->findChild<QLabel *>("hotWordTitle");
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QString("热门搜索"));
    }

    void failedHotWordsToastOnce()
    {
        // The hot-word request fails with status 500 and a plain-text body.
        m_service.enqueue(kHotWords, FakeService::Answer::raw("x", "text/plain", 500));
        GuiFixture f;
        // Built by hand rather than with openSearch, which would queue a good answer and wait for
        // buttons.
        auto *screen = qobject_cast<KVTSearchGoodsViewController *>(Storyboard::instantiate("PointMarket", "searchGoods"));
        f.topScreen()->navigationController()->pushViewController(screen, false);
        QVERIFY(GuiFixture::waitFor([&] { return !Toast::currentText(screen->view()).isEmpty(); }));
        QCOMPARE(Toast::currentText(screen->view()), QString("呀！网络开小差了~"));
        // No second toast waits behind the first, so the failure is reported once.
        QCOMPARE(Toast::pendingCount(screen->view()), 0);
    }

    void formAndPaging()
    {
        GuiFixture f;
        auto *screen = openSearch(f);
        // An empty field sends nothing.
        searchFor(screen, "");
        // An empty field makes no product request at all.
        QCOMPARE(m_service.requestCountOnceAnswered(kProductList), 0);

        m_service.enqueueEnvelope(kProductList, goods("a", 20));
        // Spaces around the text are sent as typed, not trimmed; the first page is 1 with 20 rows
        // per page.
        searchFor(screen, " 杯 ");
        QVERIFY(GuiFixture::waitFor([&] { return screen->results()->rowCount() == 20; }));
        auto request = m_service.requestsFor(kProductList).last();
        QCOMPARE(request.value("productName"), QString(" 杯 "));
        QCOMPARE(request.value("pageIndex"), QString("1"));
        QCOMPARE(request.value("pageSize"), QString("20"));

        // An empty later page keeps the rows and asks the same page next time.
        m_service.enqueueEnvelope(kProductList, QJsonArray());
        // The footer asks for page 2; the wait also needs the list to stop being busy, so the
        // empty answer has been handled.
        screen->loadMoreFooter()->beginLoading();
        QVERIFY(GuiFixture::waitFor([&] { return m_service.requestCount(kProductList) == 2 && !screen->list()->isBusy(); }));
        QCOMPARE(m_service.requestsFor(kProductList).last().value("pageIndex"), QString("2"));
        // An empty later page keeps the 20 rows and leaves the no-data view hidden.
        QCOMPARE(screen->results()->rowCount(), 20);
        QVERIFY(!screen->noDataView()->isVisible());
        m_service.enqueueEnvelope(kProductList, goods("b", 1));
        screen->loadMoreFooter()->beginLoading();
        QVERIFY(GuiFixture::waitFor([&] { return screen->results()->rowCount() == 21; }));
        // The page index stayed at 2 after the empty answer, and the one new row is appended to
        // make 21.
        QCOMPARE(m_service.requestsFor(kProductList).last().value("pageIndex"), QString("2"));
    }

    void emptyFirstPageShowsNoData()
    {
        GuiFixture f;
        auto *screen = openSearch(f);
        // An empty first page shows the no-data view instead of the hot words.
        m_service.enqueueEnvelope(kProductList, QJsonArray());
        searchFor(screen, "没有的东西");
        QVERIFY(GuiFixture::waitFor([&] { return screen->noDataView()->isVisible(); }));
        QCOMPARE(screen->noDataView()->text(), QString("^_^没有任何数据"));
        QVERIFY(!screen->isShowingHotWords());
    }

    void failedSearchOnAnEmptyList_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("toast");
        // A transport failure shows the generic network toast; a refused envelope with code 2
        // shows the server's own message.
        QTest::newRow("transport") << false << "呀！网络开小差了~";
        QTest::newRow("refused") << true << "搜索太频繁";
    }

    void failedSearchOnAnEmptyList()
    {
        QFETCH(bool, refused);
        QFETCH(QString, toast);
        GuiFixture f;
        auto *screen = openSearch(f);
        m_service.enqueue(kProductList, refused ? FakeService::Answer::envelope(QJsonValue(), 2, "搜索太频繁")
                                                : FakeService::Answer::raw("x", "text/plain", 500));
        searchFor(screen, "杯");
        QVERIFY(GuiFixture::waitFor([&] { return screen->noDataView()->isVisible(); }));
        QCOMPARE(Toast::currentText(screen->view()), toast);
        // Either way the refresh header is left not refreshing.
        QVERIFY(!screen->refreshHeader()->isRefreshing());
    }

    void clearingBringsBackTheCloud()
    {
        GuiFixture f;
        auto *screen = openSearch(f);
        m_service.enqueueEnvelope(kProductList, QJsonArray());
        searchFor(screen, "无");
        QVERIFY(GuiFixture::waitFor([&] { return screen->noDataView()->isVisible(); }));
        // Clearing the field, with no Return, goes back to the hot-word state and removes the
        // header and footer again.
        screen->searchBar()->clear();
        QVERIFY(screen->isShowingHotWords());
        QVERIFY(screen->hotWordView()->isVisible());
        QVERIFY(screen->bgImageView()->isVisible());
        QVERIFY(!screen->noDataView()->isVisible());
        QVERIFY(!screen->refreshHeader());
        QVERIFY(!screen->loadMoreFooter());
    }

    void clearingWhileASearchIsOut()
    {
        GuiFixture f;
        auto *screen = openSearch(f);
        // The answer is held back 200 ms so the field can be cleared while the request is out.
        m_service.enqueue(kProductList, FakeService::Answer::envelope(goods("a", 3)).after(200));
        searchFor(screen, "耳机");
        QVERIFY(m_service.waitForRequest(kProductList));
        screen->searchBar()->clear();
        // Waits the full 400 ms, as the condition never holds, so the delayed answer arrives after
        // clearing; it must neither fill the list nor show no-data.
        GuiFixture::waitFor([] { return false; }, 400);
        QVERIFY(screen->isShowingHotWords());
        QCOMPARE(screen->results()->rowCount(), 0);
        QVERIFY(!screen->noDataView()->isVisible());
    }

    void latestSearchWins_data()
    {
        // When typeInBetween is true the second search goes through searchWords with kFirstWordTag
        // instead of a second typed search.
        QTest::addColumn<bool>("typeInBetween");
        QTest::newRow("second search key") << false;
        QTest::newRow("hot word") << true;
    }

    void latestSearchWins()
    {
        QFETCH(bool, typeInBetween);
        GuiFixture f;
        auto *screen = openSearch(f);
        // The first answer is delayed 300 ms and the second comes at once, so the stale answer for
        // A lands after the answer for the second search.
        m_service.enqueue(kProductList, FakeService::Answer::envelope(goods("a", 3)).after(300));
        m_service.enqueue(kProductList, FakeService::Answer::envelope(goods("b", 2)));
        searchFor(screen, "A");
        QVERIFY(m_service.waitForRequest(kProductList));
        if (typeInBetween) {
            screen->searchWords(KVTSearchGoodsViewController::kFirstWordTag);
        } else {
            searchFor(screen, "B");
        }
        QVERIFY(m_service.waitForRequest(kProductList));
        // 500 ms outlasts the 300 ms delay, so both answers have arrived before checking that only
        // the b rows show.
        GuiFixture::waitFor([] { return false; }, 500);
        QCOMPARE(ids(screen), QStringList({"b0", "b1"}));
    }

    void answerForAnOldTextIsDropped()
    {
        GuiFixture f;
        auto *screen = openSearch(f);
        // The answer comes 150 ms after the request; typing "x" meanwhile changes the field's
        // text, so the answer no longer matches it.
        m_service.enqueue(kProductList, FakeService::Answer::envelope(goods("a", 3)).after(150));
        searchFor(screen, "A");
        QVERIFY(m_service.waitForRequest(kProductList));
        GuiFixture::type(screen->searchBar(), "x");
        GuiFixture::waitFor([] { return false; }, 350);
        // The dropped answer leaves no rows and the list not busy.
        QCOMPARE(screen->results()->rowCount(), 0);
        QVERIFY(!screen->list()->isBusy());
    }

    void screenshot()
    {
        GuiFixture f;
        // Eight words must fit the cloud without any scroll bar appearing in the window.
        auto *screen = openSearch(f, {"耳机", "保温杯", "T恤", "双肩包", "咖啡", "纪念币", "手环", "抱枕"});
        QCOMPARE(screen->hotWordButtons().size(), 8);
        QVERIFY(screen->hotWordView()->isVisible());
        QCOMPARE(GuiFixture::visibleScrollBars(f.window()), QStringList());
        GuiFixture::waitFor([] { return false; }, 300);
        PhoneShots::shoot(f.window(), "mall-search");
        // The search bar, and every hot word with its title.
        PhoneShots::shows(f.window(), screen->searchBar());
        for (QAbstractButton *word : screen->hotWordButtons())
            PhoneShots::shows(f.window(), word);
    }
};

QTEST_MAIN(TestSearchGoods)
#include "tst_searchgoods.moc"
