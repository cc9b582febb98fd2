/*
 * Tests the borrow tab of the tab-bar shell. Each time the tab is shown it asks the picLink
 * service for links and loads the first one into a single web view, which the tab obtains through
 * the storyboard. When an answer is empty, refused, fails in transport, names a non-http(s)
 * address or is overtaken by a later answer, the tab keeps the page it already has. FakeService
 * serves queued answers, some of them delayed, and records every request; GuiFixture builds the
 * shell and pumps events. The screen factory registered once appends each web view it builds to a
 * shared list. `init` clears that list and the session uid before each test, so each test counts
 * only its own views.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "StandInWebView.h"
#include "app/KVTTabBarController.h"
#include "member/tabs/KVTBorrowController.h"
#include "platform/ProgressOverlay.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

namespace {

const QString kPicLink = QStringLiteral("picLink");
// Every answer that should load names this address, and the tests compare it whole, query
// included, with the view's recorded loads and its url.
const QString kPage = QStringLiteral("http://127.0.0.1:1/borrow.html?channel=app");

// Builds the data part of an answer: a "singleImage" array with one link entry per url, each with
// isLink "1". `pages({})` gives an empty array, which keepsItsPage tests separately from an object
// that has no list at all.
QJsonObject pages(const QStringList &urls)
{
    QJsonArray list;
    for (const QString &url : urls)
        list << QJsonObject{{"imageUrl", ""}, {"title", "借款"}, {"linkUrl", url}, {"isLink", "1"}};
    return {{"singleImage", list}};
}

// Every web view the borrow tab has made.
QList<QPointer<StandInWebView>> &made()
{
    // A function-local static lets the capture-less factory lambda in initTestCase reach the list.
    // A QPointer turns null if its view is destroyed, and `value(0)` also gives null on an empty
    // list, which is why the waits check `made().value(0)` before dereferencing.
    static QList<QPointer<StandInWebView>> list;
    return list;
}

} // namespace

class TestBorrowTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The tab gets its web view from the "Borrow"/"webV" pair, so every view it makes passes
        // through this factory and is recorded.
        Storyboard::registerScreen("Borrow", "webV", [] {
            auto *view = new StandInWebView;
            made() << view;
            return view;
        });
    }

    void init()
    {
        KVTUserModel::sharedUserModel()->setUid(QString());
        made().clear();
    }

    void webViewComesWithTheFirstAppearance()
    {
        FakeService service;
        service.useAsServiceBase();
        GuiFixture f;
        // The condition never holds, so this only pumps events for 50 ms. It shows that building
        // the shell alone creates no web view and sends no request.
        GuiFixture::waitFor([] { return false; }, 50);
        QVERIFY(made().isEmpty());
        QCOMPARE(service.requestCount(kPicLink), 0);

        // Late enough to see the overlay up meanwhile.
        service.enqueue(kPicLink, FakeService::Answer::envelope(pages({kPage})).after(200));
        // The view is made as soon as the tab is selected, so its count is checked at once, well
        // before the answer delayed by 200 ms arrives.
        f.shell()->setSelectedIndex(KVTTabBarController::Borrow);
        auto *tab = qobject_cast<KVTBorrowController *>(f.topScreen());
        QVERIFY(tab);
        QCOMPARE(made().size(), 1);
        QCOMPARE(tab->webV(), made().first().data());
        QVERIFY(tab->webV()->view()->isVisibleTo(tab->view()));
        QVERIFY(!tab->titleView());
        QVERIFY(tab->leftBarItem());

        const auto request = service.waitForRequest(kPicLink);
        QVERIFY(request);
        // The request carries exactly these keys in this order. The type "7" separates it from the
        // service tab, which uses the same picLink endpoint with type "1".
        QCOMPARE(request->keys(), QStringList({"access_token", "type", "phoneModel"}));
        QCOMPARE(request->value("type"), QString("7"));
        QCOMPARE(request->value("phoneModel"), QString("2"));
        // The overlay stays up until the answer is in.
        QVERIFY(tab->progressOverlay() && tab->progressOverlay()->isVisible());
        QVERIFY(GuiFixture::waitFor([&] { return made().first()->loads().size() == 1; }));
        QCOMPARE(made().first()->url(), QUrl(kPage));
        QVERIFY(GuiFixture::waitFor([&] { return !tab->progressOverlay() || !tab->progressOverlay()->isVisible(); }));

        // Every appearance asks again; the one web view stays.
        service.enqueueEnvelope(kPicLink, pages({kPage}));
        // Switching away and back counts as a new appearance: a second request and a second load
        // go into the same view.
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        f.shell()->setSelectedIndex(KVTTabBarController::Borrow);
        QVERIFY(service.waitForRequest(kPicLink));
        QVERIFY(GuiFixture::waitFor([&] { return made().first()->loads().size() == 2; }));
        QCOMPARE(made().size(), 1);
    }

    void keepsItsPage_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("logged");
        QTest::newRow("empty list") << pages({}) << 0 << false << QString() << QString();
        QTest::newRow("no list") << QJsonObject{} << 0 << false << QString() << QString();
        QTest::newRow("phone") << pages({"tel:4000000000"}) << 0 << false << QString() << "tel:4000000000";
        QTest::newRow("script") << pages({"javascript:alert(1)"}) << 0 << false << QString() << "javascript:alert(1)";
        QTest::newRow("file, query left out")
            << pages({"file:///etc/passwd?token=secret"}) << 0 << false << QString() << "file:///etc/passwd";
        QTest::newRow("ftp, query left out")
            << pages({"ftp://user:pw@host/x?token=secret#f"}) << 0 << false << QString() << "ftp://host/x";
        QTest::newRow("no address") << pages({""}) << 0 << false << QString() << "";
        QTest::newRow("refused") << pages({"http://other/"}) << 3 << false << "借款服务维护中" << QString();
        QTest::newRow("transport") << QJsonObject{} << 0 << true << "呀！网络开小差了~" << QString();
    }

    // The first appearance loads kPage and the second receives the row's answer. In every row the
    // view must still show kPage after exactly one load.
    void keepsItsPage()
    {
        QFETCH(QJsonObject, data);
        QFETCH(int, errorCode);
        QFETCH(bool, transport);
        QFETCH(QString, toast);
        QFETCH(QString, logged);
        FakeService service;
        service.useAsServiceBase();
        GuiFixture f;
        service.enqueueEnvelope(kPicLink, pages({kPage}));
        f.shell()->setSelectedIndex(KVTTabBarController::Borrow);
        auto *tab = qobject_cast<KVTBorrowController *>(f.topScreen());
        QVERIFY(tab);
        QVERIFY(GuiFixture::waitFor([&] { return made().value(0) && made().first()->loads().size() == 1; }));

        // A transport failure is a plain-text 500 body rather than an envelope. A refused answer
        // is an envelope carrying the row's error code and message.
        if (transport)
            service.enqueue(kPicLink, FakeService::Answer::raw("down", "text/plain", 500));
        else if (errorCode)
            service.enqueue(kPicLink, FakeService::Answer::envelope(data, errorCode, toast));
        else
            service.enqueueEnvelope(kPicLink, data);
        // The expected warning must be registered before the reappearance that triggers it.
        if (!logged.isNull())
            QTest::ignoreMessage(QtWarningMsg, qPrintable("not opened (only http and https): \"" + logged + "\""));
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        f.shell()->setSelectedIndex(KVTTabBarController::Borrow);
        QVERIFY(service.waitForRequest(kPicLink));
        // No pending answers means the queued answer has been taken. The toast and the overlay are
        // checked only after that.
        QVERIFY(GuiFixture::waitFor([&] { return service.pendingAnswers(kPicLink) == 0; }));
        if (!toast.isEmpty())
            QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(tab->view()) == toast; }));
        QVERIFY(GuiFixture::waitFor([&] { return !tab->progressOverlay() || !tab->progressOverlay()->isVisible(); }));
        // A further 50 ms lets any late load show up before the loads are counted.
        GuiFixture::waitFor([] { return false; }, 50);
        QCOMPARE(made().first()->loads().size(), 1);
        QCOMPARE(made().first()->url(), QUrl(kPage));
    }

    // The first appearance gets an answer delayed by 300 ms, and the second gets a prompt one.
    // Only the second answer's link may load, even though the older answer arrives later.
    void onlyTheLatestAnswerLoads()
    {
        FakeService service;
        service.useAsServiceBase();
        GuiFixture f;
        service.enqueue(kPicLink, FakeService::Answer::envelope(pages({"http://127.0.0.1:1/old"})).after(300));
        f.shell()->setSelectedIndex(KVTTabBarController::Borrow);
        QVERIFY(service.waitForRequest(kPicLink));
        service.enqueueEnvelope(kPicLink, pages({kPage}));
        f.shell()->setSelectedIndex(KVTTabBarController::Home);
        f.shell()->setSelectedIndex(KVTTabBarController::Borrow);
        QVERIFY(service.waitForRequest(kPicLink));
        QVERIFY(GuiFixture::waitFor([&] { return service.pendingAnswers(kPicLink) == 0; }));
        QVERIFY(GuiFixture::waitFor([&] { return made().value(0) && !made().first()->loads().isEmpty(); }));
        // Waiting 400 ms, past the 300 ms delay, ensures the stale answer has arrived and been
        // dropped before the whole load list is compared.
        GuiFixture::waitFor([] { return false; }, 400);
        QCOMPARE(made().first()->loads(), QList<QUrl>{QUrl(kPage)});
    }
};

QTEST_MAIN(TestBorrowTab)
#include "tst_borrowtab.moc"
