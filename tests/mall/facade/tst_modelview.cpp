/*
 * Checks KVTModelView's request functions against a FakeService. Each call must POST the stored
 * access token followed by its own fields in a fixed order, with phoneModel following the screen
 * width set through MainScreen. The success and failure handlers report into a shared Outcome, so
 * the test can count how often each ran and what it received after the asynchronous answer
 * arrives. Further cases check that a destroyed context object silences both handlers, and that
 * the debug log lists the form fields without the token.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/facade/KVTModelView.h"
#include "platform/MainScreen.h"
#include "service/KVTUserModel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using Form = QList<std::pair<QString, QString>>;
using Call = std::function<void(KVTModelView::Success, KVTModelView::Failure, QObject *)>;

// Stored on the shared user model once, then expected as the first field of every form.
const QString kToken = QStringLiteral("stored-token-0001");
// Set as the application version and expected back as promptlyExchange's version field.
const QString kVersion = QStringLiteral("3.4.5");

// Filled by the handlers that track creates. It is held by shared_ptr so the lambdas keep it alive
// however late the answer comes.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    QJsonObject answer;
    RequestError error;
};

QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

void collectLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Keeps only kvt.mall messages and forwards every other category to the previously installed
    // handler, so unrelated output still appears.
    if (context.category && QByteArray(context.category) == "kvt.mall")
        g_log << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

class TestModelView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sendsExactForms_data();
    void sendsExactForms();
    void handlersGetWhatTheServiceSent_data();
    void handlersGetWhatTheServiceSent();
    void closedContextGetsNoHandler();
    void logsItsOwnFormButNeverTheToken();

private:
    std::shared_ptr<Outcome> track(KVTModelView::Success *success, KVTModelView::Failure *failure);
    std::unique_ptr<FakeService> m_service;
};

void TestModelView::initTestCase()
{
    // Runs once, so the version, the service setup and the token are all in place before any
    // request is built.
    QCoreApplication::setApplicationVersion(kVersion);
    m_service = std::make_unique<FakeService>();
    QVERIFY(m_service->isListening());
    m_service->useAsServiceBase();
    KVTUserModel::sharedUserModel()->setAccess_token(kToken);
}

void TestModelView::init()
{
    // Resets the fake service between tests and starts each one at a 375-wide screen.
    m_service->reset();
    MainScreen::setSize(QSize(375, 667));
}

void TestModelView::cleanup()
{
    // Restores the default size, because sendsExactForms changes the width per row.
    MainScreen::setSize(QSize(375, 667));
}

std::shared_ptr<Outcome> TestModelView::track(KVTModelView::Success *success, KVTModelView::Failure *failure)
{
    // Both lambdas hold copies of the same shared_ptr; only the last answer or error is kept,
    // while the counters record every call.
    auto outcome = std::make_shared<Outcome>();
    *success = [outcome](const QJsonObject &answer) {
        ++outcome->successes;
        outcome->answer = answer;
    };
    *failure = [outcome](const RequestError &error) {
        ++outcome->failures;
        outcome->error = error;
    };
    return outcome;
}

void TestModelView::sendsExactForms_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Form>("form");

    using M = KVTModelView;
    // An empty, non-null string for optional arguments, captured by the rows that leave fields
    // blank.
    const QString e = QStringLiteral("");

    QTest::newRow("integralMall") << 375 << Call([](auto s, auto f, auto c) { M::getintegralMallType("8", s, f, c); })
                                  << "integralMall" << Form{{"type", "8"}, {"phoneModel", "2"}};
    // phoneModel depends on screen width: 320 gives "1" while 321 and 375 give "2", so the
    // boundary lies between 320 and 321.
    QTest::newRow("integralMall, 320 wide") << 320
                                            << Call([](auto s, auto f, auto c) { M::getintegralMallType("8", s, f, c); })
                                            << "integralMall" << Form{{"type", "8"}, {"phoneModel", "1"}};
    QTest::newRow("integralMall, 321 wide") << 321
                                            << Call([](auto s, auto f, auto c) { M::getintegralMallType("8", s, f, c); })
                                            << "integralMall" << Form{{"type", "8"}, {"phoneModel", "2"}};
    QTest::newRow("boutiquePage") << 375
                                  << Call([](auto s, auto f, auto c) { M::getboutiquepageWithIndex("3", s, f, c); })
                                  << "boutiquePage"
                                  << Form{{"phoneModel", "2"}, {"pageIndex", "3"}, {"pageSize", "10"}};
    QTest::newRow("boutiquePage, 320 wide")
        << 320 << Call([](auto s, auto f, auto c) { M::getboutiquepageWithIndex("1", s, f, c); }) << "boutiquePage"
        << Form{{"phoneModel", "1"}, {"pageIndex", "1"}, {"pageSize", "10"}};
    QTest::newRow("picLink, 320 wide") << 320
                                       << Call([](auto s, auto f, auto c) { M::getBackgroundWithType("3", s, f, c); })
                                       << "picLink" << Form{{"type", "3"}, {"phoneModel", "1"}};
    // The page arrives as an int and is sent as decimal text. pageSize is 20 here and for
    // productList, but 10 for boutiquePage and readALLMes.
    QTest::newRow("specialProduct, page 1")
        << 375 << Call([](auto s, auto f, auto c) { M::getSpecialProducttype("1", 1, s, f, c); }) << "specialProduct"
        << Form{{"type", "1"}, {"pageIndex", "1"}, {"pageSize", "20"}};
    QTest::newRow("specialProduct, page 12")
        << 375 << Call([](auto s, auto f, auto c) { M::getSpecialProducttype("2", 12, s, f, c); })
        << "specialProduct" << Form{{"type", "2"}, {"pageIndex", "12"}, {"pageSize", "20"}};
    QTest::newRow("productCategoryDetail")
        << 375 << Call([](auto s, auto f, auto c) { M::getProductCataGoryType("1", "0", s, f, c); })
        << "productCategoryDetail" << Form{{"type", "1"}, {"id", "0"}};
    // Spaces, '&', '=' and '+' must reach the service unchanged, so the form encoding must stop
    // them from splitting or altering fields.
    QTest::newRow("productList, search")
        << 375
        << Call([](auto s, auto f, auto c) { M::getProductListId("0", QStringLiteral(" 耳机 & x=1+2 "), "2", s, f, c); })
        << "productList"
        << Form{{"id", "0"}, {"productName", " 耳机 & x=1+2 "}, {"pageIndex", "2"}, {"pageSize", "20"}};
    QTest::newRow("productList, category with empty name")
        << 375 << Call([e](auto s, auto f, auto c) { M::getProductListId("101", e, "1", s, f, c); }) << "productList"
        << Form{{"id", "101"}, {"productName", ""}, {"pageIndex", "1"}, {"pageSize", "20"}};
    QTest::newRow("productCategoryDetailPic")
        << 375 << Call([](auto s, auto f, auto c) { M::getproductCategoryDetailPic("101", s, f, c); })
        << "productCategoryDetailPic" << Form{{"id", "101"}};
    QTest::newRow("productInfo") << 375
                                 << Call([](auto s, auto f, auto c) { M::getproductInfoWithId("1001", s, f, c); })
                                 << "productInfo" << Form{{"parentId", "1001"}};
    QTest::newRow("productDetailInfo, all chosen")
        << 375
        << Call([](auto s, auto f, auto c) {
               M::getProductDetailsInfoWithId("1002", "red", "M", "stripe", "500ml", "u42", s, f, c);
           })
        << "productDetailInfo"
        << Form{{"parentId", "1002"}, {"colour", "red"}, {"psize", "M"},
                {"pattern", "stripe"}, {"standard", "500ml"}, {"userId", "u42"}};
    // Blank choices are still sent as empty fields, never left out.
    QTest::newRow("productDetailInfo, nothing chosen, guest")
        << 375 << Call([e](auto s, auto f, auto c) { M::getProductDetailsInfoWithId("1002", e, e, e, e, e, s, f, c); })
        << "productDetailInfo"
        << Form{{"parentId", "1002"}, {"colour", ""}, {"psize", ""}, {"pattern", ""}, {"standard", ""}, {"userId", ""}};
    QTest::newRow("productDetailInfo, only a size")
        << 375 << Call([e](auto s, auto f, auto c) { M::getProductDetailsInfoWithId("1002", e, "L", e, e, "u42", s, f, c); })
        << "productDetailInfo"
        << Form{{"parentId", "1002"}, {"colour", ""}, {"psize", "L"}, {"pattern", ""}, {"standard", ""}, {"userId", "u42"}};
    QTest::newRow("productFavorite, add")
        << 375 << Call([](auto s, auto f, auto c) { M::getProductFavoriteWithuserId("u42", "d7", "1", s, f, c); })
        << "productFavorite" << Form{{"userId", "u42"}, {"productDetailId", "d7"}, {"status", "1"}};
    // No fields of its own: the form holds just the access token.
    QTest::newRow("hotWordsSearch") << 375
                                    << Call([](auto s, auto f, auto c) { M::getSearchProductWithWordsSuccess(s, f, c); })
                                    << "hotWordsSearch" << Form{};
    // The caller does not pass version; it is the application version set in initTestCase.
    QTest::newRow("promptlyExchange")
        << 375 << Call([](auto s, auto f, auto c) { M::getPromptlyExchangeWithUserId("u42", "d7", "3", s, f, c); })
        << "promptlyExchange" << Form{{"userId", "u42"}, {"productDetailId", "d7"}, {"num", "3"}, {"version", kVersion}};
    QTest::newRow("submitOrder, no voucher")
        << 375
        << Call([e](auto s, auto f, auto c) { M::getSubmitOrderWithUserid("u42", "d7", "2", "a9", e, e, e, e, s, f, c); })
        << "submitOrder"
        << Form{{"userId", "u42"}, {"productDetailId", "d7"}, {"num", "2"}, {"addrId", "a9"},
                {"status", ""}, {"returnReason", ""}, {"invalidReason", ""}, {"giftId", ""}};
    QTest::newRow("submitOrder, voucher")
        << 375
        << Call([e](auto s, auto f, auto c) { M::getSubmitOrderWithUserid("u42", "d7", "1", "a9", e, e, e, "g3", s, f, c); })
        << "submitOrder"
        << Form{{"userId", "u42"}, {"productDetailId", "d7"}, {"num", "1"}, {"addrId", "a9"},
                {"status", ""}, {"returnReason", ""}, {"invalidReason", ""}, {"giftId", "g3"}};
    QTest::newRow("readALLMes") << 375
                                << Call([](auto s, auto f, auto c) { M::getReadAllMessageWithUserId("u42", "2", "5", s, f, c); })
                                << "readALLMes"
                                << Form{{"userId", "u42"}, {"mesType", "2"}, {"pageIndex", "5"}, {"pageSize", "10"}};
    QTest::newRow("markMoreRead") << 375
                                  << Call([](auto s, auto f, auto c) { M::getmarkMoreRead("u42", "1,2,3", "1", s, f, c); })
                                  << "markMoreRead" << Form{{"userId", "u42"}, {"mesIds", "1,2,3"}, {"mesType", "1"}};
    QTest::newRow("deleteMes") << 375 << Call([](auto s, auto f, auto c) { M::getDeleteMes("", "4", "2", s, f, c); })
                               << "deleteMes" << Form{{"userId", ""}, {"mesIds", "4"}, {"mesType", "2"}};
}

void TestModelView::sendsExactForms()
{
    QFETCH(int, screenWidth);
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(Form, form);

    // Only the width matters for phoneModel, so the height stays fixed.
    MainScreen::setSize(QSize(screenWidth, 568));
    // An empty envelope is queued first so the request gets a successful answer.
    m_service->enqueueEnvelope(path, QJsonObject());
    KVTModelView::Success success;
    KVTModelView::Failure failure;
    const auto outcome = track(&success, &failure);
    // nullptr as context, so the handlers are not tied to any object's lifetime.
    call(success, failure, nullptr);

    const auto request = m_service->waitForRequest(path);
    QVERIFY(request);
    QCOMPARE(request->method, QByteArray("POST"));
    // access_token leads the form in every row, followed by the row's fields in order.
    Form expected{{QStringLiteral("access_token"), kToken}};
    expected += form;
    QCOMPARE(request->form, expected);
    // Handlers run once the answer has been processed, so the count is polled.
    QTRY_COMPARE(outcome->successes, 1);
    QCOMPARE(outcome->failures, 0);
}

void TestModelView::handlersGetWhatTheServiceSent_data()
{
    QTest::addColumn<FakeService::Answer>("answer");
    QTest::addColumn<int>("successes");
    QTest::addColumn<int>("failures");

    // A non-zero errorCode inside a well-formed answer still goes to success, which receives the
    // whole JSON including errorCode and errorMessage.
    const QJsonObject limit{{"errorCode", 2}, {"errorMessage", "超出限购数量"}, {"data", QJsonObject{{"n", 1}}}};
    QTest::newRow("purchase limit reaches success") << FakeService::Answer::json(limit) << 1 << 0;
    QTest::newRow("success") << FakeService::Answer::envelope(QJsonObject{{"giftList", QJsonArray()}}) << 1 << 0;
    // HTTP 500, and a body that is not JSON under an image content type, both go to failure.
    QTest::newRow("server error reaches failure") << FakeService::Answer::raw("oops", "text/plain", 500) << 0 << 1;
    QTest::newRow("not json reaches failure") << FakeService::Answer::raw("<html>", "image/png") << 0 << 1;
}

void TestModelView::handlersGetWhatTheServiceSent()
{
    QFETCH(FakeService::Answer, answer);
    QFETCH(int, successes);
    QFETCH(int, failures);

    m_service->enqueue(QStringLiteral("promptlyExchange"), answer);
    KVTModelView::Success success;
    KVTModelView::Failure failure;
    const auto outcome = track(&success, &failure);
    KVTModelView::getPromptlyExchangeWithUserId("u42", "d7", "1", success, failure);

    QTRY_COMPARE(outcome->successes + outcome->failures, 1);
    QCOMPARE(outcome->successes, successes);
    QCOMPARE(outcome->failures, failures);
    // A successful handler gets the body exactly as sent, parsed but not unwrapped from its
    // envelope.
    if (successes)
        QCOMPARE(outcome->answer, QJsonDocument::fromJson(answer.body).object());
}

void TestModelView::closedContextGetsNoHandler()
{
    // The answer is held back 200 ms, leaving time to destroy the context after the request
    // arrives but before the answer does.
    m_service->enqueue(QStringLiteral("productInfo"), FakeService::Answer::envelope(QJsonObject()).after(200));
    auto screen = std::make_unique<QObject>();
    KVTModelView::Success success;
    KVTModelView::Failure failure;
    const auto outcome = track(&success, &failure);
    KVTModelView::getproductInfoWithId("1001", success, failure, screen.get());
    QVERIFY(m_service->waitForRequest(QStringLiteral("productInfo")));
    screen.reset();

    // The answer arrives after the screen has gone: no handler hears of it.
    QVERIFY(m_service->waitForAnswers());
    // Processes pending events, so any late delivery would already have happened before the
    // handlers are counted.
    GuiFixture::settle();
    QCOMPARE(outcome->successes + outcome->failures, 0);
}

void TestModelView::logsItsOwnFormButNeverTheToken()
{
    // Turns on kvt.mall debug output. The scope guard undoes this and the handler even when a
    // check fails and returns early.
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.mall.debug=true"));
    g_log.clear();
    g_previousHandler = qInstallMessageHandler(collectLog);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());
    });

    m_service->enqueueEnvelope(QStringLiteral("submitOrder"), QJsonObject());
    // Empty handlers, since only the log matters here.
    KVTModelView::getSubmitOrderWithUserid("u42", "d7", "2", "a9", "", "", "", "g3", {}, {});
    QVERIFY(m_service->waitForRequest(QStringLiteral("submitOrder")));

    const QString log = g_log.join(QLatin1Char('\n'));
    // Each field is logged as a tab, then name = value and a semicolon.
    QVERIFY2(log.contains(QStringLiteral("\tgiftId = g3;")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("\taddrId = a9;")), qPrintable(log));
    // Neither the token value nor its field name may appear anywhere in the log.
    QVERIFY(!log.contains(kToken));
    QVERIFY(!log.contains(QStringLiteral("access_token")));
}

// QTEST_GUILESS_MAIN uses a QCoreApplication: these tests need the event loop but no GUI.
QTEST_GUILESS_MAIN(TestModelView)
#include "tst_modelview.moc"
