/*
 * Drives KVTsessionMangger::POST against a local FakeService set up as the service base, with
 * RawHttpServer used where a case needs control of the raw wire. Each request's handlers write
 * into a shared Outcome, so a case can count handler calls and inspect the answer or the
 * RequestError. An AppWindow's first root screen is kept so a case can see when the login screen
 * replaces it. Cases cover form encoding, the choice of token, how answers are classified,
 * timeouts, redirects, size limits and handler contexts destroyed before the answer. The last
 * group checks that a 401 or 410 raises one alert, that confirming it fetches a new token and
 * shows login, and that a failed fetch changes nothing.
 */
#include "account/login/KVTLoginController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "RawHttpServer.h"
#include "ResidentMemory.h"
#include "app/KVTNavigationController.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/PlaceholderScreen.h"
#include "service/AppConfig.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace {
// Put into the environment in initTestCase, and expected as access_token whenever no stored token
// is usable.
const QString kGuestToken = QStringLiteral("1234567890abcd");
// The alert texts expected for a 401 and a 410 answer respectively, as the sessionEnd_data rows
// pair them.
const QString kExpired = QStringLiteral("您的登录已过期，请重新登录！");
const QString kOtherDevice = QStringLiteral("您的账户已在其他设备上登录，请核实后重新登录！");

// What the handlers of one request saw.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    QJsonObject answer;
    RequestError error;
    // The total number of handler runs. Cases expect at most one per request.
    int calls() const { return successes + failures; }
};
} // namespace

class TestSessionManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void postsTheFormToBasePlusPath();
    void valuesSurviveTheFormEncoding_data();
    void valuesSurviveTheFormEncoding();
    void accessToken_data();
    void accessToken();
    void answers_data();
    void answers();
    void noServiceReachesTheFailureHandler();
    void severalRequestsInFlight();
    void transferTimeoutEndsInFailure();
    void tricklingAnswerEndsAtTheDeadline();
    void redirects_data();
    void redirects();
    void oversizedAnswerEndsInFailure_data();
    void oversizedAnswerEndsInFailure();
    void goneContextGetsNoHandler_data();
    void goneContextGetsNoHandler();
    void requestOfAGoneScreenIsNotTakenForTheNextCase();

    void sessionEnd_data();
    void sessionEnd();
    void failedTokenFetchChangesNothing();
    void twoSessionEndsInFlightGiveOneLoginScreen();

private:
    // Outcomes are shared with the handlers, so a late answer stays harmless.
    std::shared_ptr<Outcome> post(const QString &path, const FormParameters &parameters, QObject *context = nullptr);
    // The same to a whole address, for a service that is not the base.
    std::shared_ptr<Outcome> postTo(const QString &url, const FormParameters &parameters, QObject *context = nullptr);
    AlertPanel *waitForAlert();
    static void storeSession(const QString &uid, const QString &token, const QString &deviceToken);

    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<AppWindow> m_window;
    // QPointer so that a first root deleted when the login screen replaces it reads as null
    // instead of dangling.
    QPointer<Screen> m_firstRoot;
    // Counts calls of KVTsessionMangger::onSessionEnded and is reset in init.
    int m_sessionEnds = 0;
};

void TestSessionManager::initTestCase()
{
    // One service serves every case. The callback captures this, since the test object outlives
    // every case.
    m_service = std::make_unique<FakeService>();
    QVERIFY(m_service->isListening());
    qputenv("KVT_GUEST_TOKEN", kGuestToken.toUtf8());
    m_service->useAsServiceBase();
    KVTsessionMangger::onSessionEnded = [this] { ++m_sessionEnds; };
}

void TestSessionManager::init()
{
    m_service->reset();
    QDir(AppConfig::shared().documentsDir()).removeRecursively();
    KVTUserModel::resetSharedForTesting();
    // 30 s, so ordinary cases never time out. transferTimeoutEndsInFailure lowers it for its own
    // case.
    KVTsessionMangger::setTransferTimeout(30000);
    m_sessionEnds = 0;

    m_window = std::make_unique<AppWindow>();
    // A plain screen is the root, so the later switch to the login screen can be detected by
    // pointer comparison.
    m_firstRoot = new Screen;
    m_window->setRootViewController(m_firstRoot);
    m_window->makeKeyAndVisible();
}

void TestSessionManager::cleanup()
{
    // Any alert is closed before the window goes, so no panel survives into the next case.
    if (AlertPanel *alert = KVTsessionMangger::sharedManger()->alert())
        alert->close();
    m_window.reset();
    // Delayed answers of this test are answered before the next one starts.
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();
}

std::shared_ptr<Outcome> TestSessionManager::post(const QString &path, const FormParameters &parameters,
                                                  QObject *context)
{
    // Joins the configured service base with the path.
    return postTo(AppConfig::shared().urlForPath(path), parameters, context);
}

std::shared_ptr<Outcome> TestSessionManager::postTo(const QString &url, const FormParameters &parameters,
                                                    QObject *context)
{
    auto outcome = std::make_shared<Outcome>();
    KVTsessionMangger::sharedManger()->POST(
        url, parameters,
        [outcome](const QJsonObject &answer) {
            ++outcome->successes;
            outcome->answer = answer;
        },
        [outcome](const RequestError &error) {
            ++outcome->failures;
            outcome->error = error;
        },
        context);
    return outcome;
}

AlertPanel *TestSessionManager::waitForAlert()
{
    // Waits up to 5 s and gives the most recently shown visible panel, or nullptr when none
    // appears.
    if (!QTest::qWaitFor([] { return !AlertPanel::visiblePanels().isEmpty(); }, 5000))
        return nullptr;
    return AlertPanel::visiblePanels().constLast();
}

void TestSessionManager::storeSession(const QString &uid, const QString &token, const QString &deviceToken)
{
    // Saved to disk as well as in memory, just as the app stores a session.
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    model->setUid(uid);
    model->setAccess_token(token);
    model->setDevice_token(deviceToken);
    KVTUserModel::saveModel(model);
}

void TestSessionManager::postsTheFormToBasePlusPath()
{
    storeSession("u1", "stored-token", "");
    // The envelope is queued before the request is sent, so the service has an answer ready.
    m_service->enqueueEnvelope("orderList", QJsonArray());
    const auto outcome = post("orderList", FormParameters{{"userId", QString("u1")}, {"pageIndex", QString("1")},
                                                         {"pageSize", QString("10")}});

    const auto request = m_service->waitForRequest("orderList");
    QVERIFY(request);
    QCOMPARE(request->method, QByteArray("POST"));
    QVERIFY(request->contentType.startsWith("application/x-www-form-urlencoded"));
    // The manager's token comes first, the caller's keys follow in order.
    QCOMPARE(request->keys(), (QStringList{"access_token", "userId", "pageIndex", "pageSize"}));
    QCOMPARE(request->value("access_token"), QString("stored-token"));
    QTRY_COMPARE(outcome->successes, 1);
    QCOMPARE(outcome->failures, 0);
}

void TestSessionManager::valuesSurviveTheFormEncoding_data()
{
    QTest::addColumn<QString>("value");
    // Rows: characters with meaning in a form, runs of blanks, line breaks, CJK text, emoji that
    // take four UTF-8 bytes each, and empty text.
    QTest::newRow("plus") << "1+1=2";
    QTest::newRow("form marks") << "a&b=c%d#e";
    QTest::newRow("blanks") << "  two  blanks ";
    QTest::newRow("line breaks") << "line1\nline2\r\n";
    QTest::newRow("chinese") << QString::fromUtf8("北京市朝阳区建国路88号");
    QTest::newRow("emoji") << QString::fromUtf8("好评👍😀");
    QTest::newRow("empty text") << "";
}

void TestSessionManager::valuesSurviveTheFormEncoding()
{
    QFETCH(QString, value);
    m_service->enqueueEnvelope("feedbackPages", QJsonValue());
    // The value is also sent as a key, so keys go through the same encoding. An empty value falls
    // back to the key "k".
    const auto outcome = post("feedbackPages", FormParameters{{"content", value}, {value.isEmpty() ? "k" : value, QString("key")}});

    const auto request = m_service->waitForRequest("feedbackPages");
    QVERIFY(request);
    QCOMPARE(request->value("content"), value);
    QCOMPARE(request->value(value.isEmpty() ? "k" : value), QString("key"));
    // Only unreserved bytes, escapes and the form's own separators go out.
    for (const char c : request->body)
        QVERIFY2(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%&=").contains(c),
                 request->body.constData());
}

void TestSessionManager::accessToken_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("callerSendsOwn");
    QTest::addColumn<QString>("sent");
    // A null or empty stored token falls back to the guest token, a stored token is used as it is,
    // and a token the caller sends wins over both.
    QTest::newRow("none stored") << QString() << false << kGuestToken;
    QTest::newRow("empty stored") << QString("") << false << kGuestToken;
    QTest::newRow("stored") << QString("tok-42") << false << QString("tok-42");
    QTest::newRow("caller's own wins over stored") << QString("tok-42") << true << QString("own");
    QTest::newRow("caller's own wins over guest") << QString() << true << QString("own");
}

void TestSessionManager::accessToken()
{
    QFETCH(QString, stored);
    QFETCH(bool, callerSendsOwn);
    QFETCH(QString, sent);
    storeSession("", stored, "");

    FormParameters parameters{{"uid", QString("")}};
    if (callerSendsOwn)
        parameters.add("access_token", QString("own"));
    m_service->enqueueEnvelope("myPages", QJsonValue());
    const auto outcome = post("myPages", parameters);

    const auto request = m_service->waitForRequest("myPages");
    QVERIFY(request);
    QCOMPARE(request->value("access_token"), sent);
    // The key is sent exactly once, even when both the caller and the manager have a token.
    QCOMPARE(request->keys().count("access_token"), 1);
}

void TestSessionManager::answers_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("kind");

    const QByteArray envelope = R"({"errorCode":0,"data":{"x":1}})";
    // Every listed type is accepted for a JSON answer, and so are a charset suffix and different
    // letter case.
    for (const char *type : {"application/json", "text/json", "text/javascript", "text/plain", "text/html"})
        QTest::addRow("%s", type) << QByteArray(type) << envelope << 200 << true << -1;
    QTest::newRow("charset ignored") << QByteArray("text/html; charset=GBK") << envelope << 200 << true << -1;
    QTest::newRow("case ignored") << QByteArray("Application/JSON") << envelope << 200 << true << -1;
    // An envelope with a non-zero errorCode still reaches the success handler, because the manager
    // does not judge the envelope.
    QTest::newRow("refusal is still a success") << QByteArray("application/json")
                                                << QByteArray(R"({"errorCode":3})") << 200 << true << -1;
    QTest::newRow("other type") << QByteArray("application/xml") << envelope << 200 << false
                                << int(RequestError::ContentType);
    QTest::newRow("no type") << QByteArray() << envelope << 200 << false << int(RequestError::ContentType);
    QTest::newRow("invalid json") << QByteArray("application/json") << QByteArray("{\"errorCode\":") << 200
                                  << false << int(RequestError::InvalidJson);
    QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << 200 << false
                                << int(RequestError::InvalidJson);
    QTest::newRow("top-level array") << QByteArray("application/json") << QByteArray("[1,2]") << 200 << false
                                     << int(RequestError::NotAnObject);
    // A kind of -1 means the row checks only that the request failed, not which kind of error it
    // was.
    QTest::newRow("top-level number") << QByteArray("application/json") << QByteArray("3") << 200 << false << -1;
    QTest::newRow("top-level text") << QByteArray("text/plain") << QByteArray("\"ok\"") << 200 << false << -1;
    QTest::newRow("http 500 with json") << QByteArray("application/json") << envelope << 500 << false
                                        << int(RequestError::HttpStatus);
    QTest::newRow("http 404") << QByteArray("text/html") << QByteArray("not here") << 404 << false
                              << int(RequestError::HttpStatus);
}

void TestSessionManager::answers()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, success);
    QFETCH(int, kind);

    m_service->enqueue("homePages", FakeService::Answer::raw(body, contentType, status));
    const auto outcome = post("homePages", {});
    // Each row must end in exactly one handler call.
    QTRY_COMPARE(outcome->calls(), 1);
    QCOMPARE(outcome->successes, success ? 1 : 0);
    if (success) {
        QCOMPARE(outcome->answer, QJsonDocument::fromJson(body).object());
    } else {
        if (kind >= 0)
            QCOMPARE(int(outcome->error.kind), kind);
        // The error carries the HTTP status as received, including 200 when the body was the
        // problem.
        QCOMPARE(outcome->error.httpStatus, status);
        QVERIFY(!outcome->error.description.isEmpty());
    }
    // Exactly one handler, and nothing is retried.
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();
    QCOMPARE(outcome->calls(), 1);
    QCOMPARE(m_service->requestCount("homePages"), 1);
    // None of these statuses raises a session alert.
    QVERIFY(AlertPanel::visiblePanels().isEmpty());
}

void TestSessionManager::noServiceReachesTheFailureHandler()
{
    QString deadUrl;
    {
        // The service is destroyed at the end of this block, so its address leads to a closed
        // port. That gives a Transport error with no HTTP status.
        FakeService gone;
        deadUrl = gone.urlForPath("homePages");
    }
    auto outcome = std::make_shared<Outcome>();
    KVTsessionMangger::sharedManger()->POST(
        deadUrl, {}, [outcome](const QJsonObject &) { ++outcome->successes; },
        [outcome](const RequestError &e) {
            ++outcome->failures;
            outcome->error = e;
        });
    QTRY_COMPARE(outcome->failures, 1);
    QCOMPARE(outcome->successes, 0);
    QCOMPARE(outcome->error.kind, RequestError::Transport);
    QCOMPARE(outcome->error.httpStatus, 0);
}

void TestSessionManager::severalRequestsInFlight()
{
    QList<int> order;
    // The delays are 300, 50 and 150 ms and each envelope carries its index, so the answers arrive
    // as path1, path2, path0 and order must read {1, 2, 0}.
    const QList<int> delays{300, 50, 150};
    for (int i = 0; i < delays.size(); ++i) {
        const QString path = QStringLiteral("path%1").arg(i);
        m_service->enqueue(path, FakeService::Answer::envelope(i).after(delays.at(i)));
        KVTsessionMangger::sharedManger()->POST(
            AppConfig::shared().urlForPath(path), {},
            [&order](const QJsonObject &answer) { order << answer.value("data").toInt(); },
            [&order](const RequestError &) { order << -1; });
    }
    // Handlers run in the order the answers arrive, each exactly once.
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QList<int>{1, 2, 0}));
    // order is captured by reference, so every answer is handled before the case returns.
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();
    QCOMPARE(order.size(), 3);
}

void TestSessionManager::transferTimeoutEndsInFailure()
{
    // The 200 ms timeout is far below the 1500 ms delay, and the failure must arrive within 1200
    // ms.
    KVTsessionMangger::setTransferTimeout(200);
    m_service->enqueue("signIn", FakeService::Answer::envelope(QJsonValue()).after(1500));
    const auto outcome = post("signIn", {});
    QTRY_COMPARE_WITH_TIMEOUT(outcome->failures, 1, 1200);
    QCOMPARE(outcome->error.kind, RequestError::Timeout);
    // The late answer changes nothing: once it has been sent, still one handler.
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();
    QCOMPARE(outcome->calls(), 1);
}

void TestSessionManager::tricklingAnswerEndsAtTheDeadline()
{
    // Bytes keep moving, so only the overall deadline can end it.
    qputenv("KVT_REQUEST_DEADLINE_MS", "300");
    AppConfig::reload();
    // The environment and the config are put back even when a QTRY below ends the case early.
    auto restore = qScopeGuard([] {
        qunsetenv("KVT_REQUEST_DEADLINE_MS");
        AppConfig::reload();
    });
    RawHttpServer slow;
    slow.trickle(20);
    const auto outcome = std::make_shared<Outcome>();
    KVTsessionMangger::sharedManger()->POST(
        slow.url("/kvtService/mobile/homePages"), {}, [outcome](const QJsonObject &) { ++outcome->successes; },
        [outcome](const RequestError &error) {
            ++outcome->failures;
            outcome->error = error;
        });
    // Allowed up to 20 s, so a deadline that never fired would show as a missing call.
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 20000);
    QCOMPARE(outcome->failures, 1);
    QCOMPARE(outcome->error.kind, RequestError::Transport);
}

void TestSessionManager::redirects_data()
{
    QTest::addColumn<bool>("toAnotherOrigin");
    QTest::newRow("to another host and port") << true;
    QTest::newRow("within the service") << false;
}

void TestSessionManager::redirects()
{
    QFETCH(bool, toAnotherOrigin);
    RawHttpServer elsewhere;
    elsewhere.answerWith([](const QByteArray &) { return RawHttpServer::json(R"({"errorCode":0,"data":{}})"); });
    RawHttpServer service;
    const QString target = toAnotherOrigin ? elsewhere.url("/kvtService/mobile/login") : QString("/kvtService/mobile/login2");
    // Only the exact path login gets the redirect, since its request line is matched with a
    // trailing space. login2 gets the JSON with uid 7.
    service.answerWith([target](const QByteArray &head) {
        return head.startsWith("POST /kvtService/mobile/login ")
            ? RawHttpServer::redirect(target)
            : RawHttpServer::json(R"({"errorCode":0,"data":{"uid":"7"}})");
    });
    // The form carries a password, which is why the other-origin row checks that it never reached
    // the other host.
    FormParameters form;
    form.set("mobile", "13800138000");
    form.set("password", "0123456789abcdef0123456789abcdef");
    const auto outcome = postTo(service.url("/kvtService/mobile/login"), form);
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 10000);
    if (toAnotherOrigin) {
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->error.kind, RequestError::Transport);
        QCOMPARE(outcome->error.httpStatus, 0);
        // Connections waiting to be taken are taken by now.
        GuiFixture::settle();
        // Not even a connection: the form never left for the other host.
        QCOMPARE(elsewhere.connections(), 0);
        QCOMPARE(service.connections(), 1);
    } else {
        QCOMPARE(outcome->successes, 1);
        QCOMPARE(outcome->answer.value("data").toObject().value("uid").toString(), QString("7"));
    }
}

void TestSessionManager::oversizedAnswerEndsInFailure_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("announced");
    // Rows: 8 MiB plus one byte with a length announced, 512 MiB announced, and 256 MiB with no
    // length announced.
    QTest::newRow("announced just past the limit") << qint64(8 * 1024 * 1024 + 1) << true;
    QTest::newRow("huge, announced") << qint64(512) * 1024 * 1024 << true;
    QTest::newRow("huge, length unknown") << qint64(256) * 1024 * 1024 << false;
}

void TestSessionManager::oversizedAnswerEndsInFailure()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, announced);
    m_service->enqueue("bigList", FakeService::Answer::streamed(bytes, "application/json", announced));
    const qint64 before = residentBytes();
    const auto outcome = post("bigList", {});
    QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 20000);
    QCOMPARE(outcome->failures, 1);
    QCOMPARE(outcome->error.kind, RequestError::Transport);
    // Aborted as it came in: the process grew by far less than the answer.
    if (before > 0 && bytes > 64 * 1024 * 1024)
        QVERIFY2(residentBytes() - before < 48 * 1024 * 1024,
                 qPrintable(QString("grew by %1 MiB").arg((residentBytes() - before) / (1024 * 1024))));
}

void TestSessionManager::goneContextGetsNoHandler_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("answer") << 200;
    QTest::newRow("failure") << 500;
}

void TestSessionManager::goneContextGetsNoHandler()
{
    QFETCH(int, status);
    // Two answers are queued with the same status, each 150 ms late, so both requests are still
    // waiting when the screen is deleted.
    m_service->enqueue("memberInfo", FakeService::Answer::raw("{}", "application/json", status).after(150));
    m_service->enqueue("memberInfo", FakeService::Answer::raw("{}", "application/json", status).after(150));

    auto *screen = new QObject;
    QObject staying;
    const auto goneOutcome = post("memberInfo", {}, screen);
    const auto stayingOutcome = post("memberInfo", {}, &staying);
    QVERIFY(m_service->waitForRequest("memberInfo"));
    // The screen is deleted after the first request reached the service but before any answer came
    // back.
    delete screen;

    QTRY_COMPARE(stayingOutcome->calls(), 1);
    // Both answers delivered, the gone screen's too.
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();
    QCOMPARE(m_service->requestCount("memberInfo"), 2);
    // The gone context's request was served, yet its handlers never ran.
    QCOMPARE(goneOutcome->calls(), 0);
}

// The fake service's reset between cases waits for requests still on their
// way: a screen's request outlives the screen.
void TestSessionManager::requestOfAGoneScreenIsNotTakenForTheNextCase()
{
    auto screen = std::make_unique<QObject>();
    // Only the pointer is kept, so the request outlives the screen that was its context.
    const auto goneOutcome = post("memberInfo", {}, screen.get());
    screen.reset();
    // Nothing has run the event loop, so the service has not read it yet.
    m_service->reset();
    QCOMPARE(m_service->requestCount("memberInfo"), 0);

    m_service->enqueueEnvelope("memberInfo", QJsonObject{{"name", "next"}});
    const auto outcome = post("memberInfo", {});
    QVERIFY(m_service->waitForRequest("memberInfo"));
    QTRY_COMPARE(outcome->calls(), 1);
    QCOMPARE(outcome->successes, 1);
    QCOMPARE(outcome->answer.value("data").toObject().value("name").toString(), QString("next"));
    // Only the new request was counted, so the gone screen's request did not take the queued
    // answer.
    QCOMPARE(m_service->requestCount("memberInfo"), 1);
    QCOMPARE(goneOutcome->calls(), 0);
}

void TestSessionManager::sessionEnd_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("401") << 401 << kExpired;
    QTest::newRow("410") << 410 << kOtherDevice;
}

void TestSessionManager::sessionEnd()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    // A stored device token is set here, because the token fetch must send it as imei.
    storeSession("member-1", "old-token", "device-abc");

    m_service->enqueue("memberInfo", FakeService::Answer::raw(R"({"errorCode":0})", "application/json", status));
    const auto outcome = post("memberInfo", {});

    AlertPanel *panel = waitForAlert();
    QVERIFY(panel);
    QCOMPARE(panel->title(), QString("提示"));
    QCOMPARE(panel->message(), message);
    QCOMPARE(panel->buttonTitles(), QStringList{"确定"});
    QVERIFY(KVTsessionMangger::sharedManger()->alert());
    // The request's own handlers do not run on a session end, and the root stays until the alert
    // is confirmed.
    QCOMPARE(outcome->calls(), 0);
    QCOMPARE(m_window->rootViewController(), m_firstRoot.data());

    m_service->enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "new-token"}});
    // Confirming the alert sends the token fetch, and once it succeeds the login screen replaces
    // the root.
    panel->clickButton(0);

    const auto fetch = m_service->waitForRequest("accesstoken");
    QVERIFY(fetch);
    QCOMPARE(fetch->value("imei"), QString("device-abc"));
    QTRY_VERIFY(m_window->rootViewController() != m_firstRoot.data());

    auto *navigation = qobject_cast<KVTNavigationController *>(m_window->rootViewController());
    QVERIFY(navigation);
    auto *login = qobject_cast<KVTLoginController *>(navigation->topViewController());
    QVERIFY(login);
    // The login screen opens with fromGestureView set and fromMall clear.
    QVERIFY(login->fromGestureView());
    QVERIFY(!login->fromMall());
    QCOMPARE(m_sessionEnds, 1);
    QCOMPARE(outcome->calls(), 0);

    // Stored, not only in memory.
    KVTUserModel::resetSharedForTesting();
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    QCOMPARE(model->uid(), QString(""));
    QVERIFY(!model->uid().isNull());
    QCOMPARE(model->access_token(), QString("new-token"));
    QCOMPARE(model->device_token(), QString("device-abc"));
}

void TestSessionManager::failedTokenFetchChangesNothing()
{
    storeSession("member-1", "old-token", "");
    // No device token is stored, so the token fetch must send no imei key at all.
    m_service->enqueue("myPages", FakeService::Answer::raw("{}", "application/json", 401));
    const auto outcome = post("myPages", {});
    AlertPanel *panel = waitForAlert();
    QVERIFY(panel);

    // A 500 answer to the fetch closes the alert and leaves the session, the root and the end
    // count unchanged.
    m_service->enqueue("accesstoken", FakeService::Answer::raw("{}", "application/json", 500));
    panel->clickButton(0);
    const auto fetch = m_service->waitForRequest("accesstoken");
    QVERIFY(fetch);
    // No device token stored: no "imei" at all.
    QVERIFY(!fetch->has("imei"));
    QTRY_VERIFY(AlertPanel::visiblePanels().isEmpty());
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();

    QCOMPARE(m_window->rootViewController(), m_firstRoot.data());
    QCOMPARE(m_sessionEnds, 0);
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    QCOMPARE(model->uid(), QString("member-1"));
    QCOMPARE(model->access_token(), QString("old-token"));

    // The next 401 raises the alert again.
    m_service->enqueue("myPages", FakeService::Answer::raw("{}", "application/json", 401));
    const auto again = post("myPages", {});
    QVERIFY(waitForAlert());
    QCOMPARE(again->calls(), 0);
    QCOMPARE(outcome->calls(), 0);
}

void TestSessionManager::twoSessionEndsInFlightGiveOneLoginScreen()
{
    storeSession("member-1", "old-token", "dev");
    // A 401 answer after 50 ms and a 410 answer after 150 ms, for two requests sent together.
    m_service->enqueue("homePages", FakeService::Answer::raw("{}", "application/json", 401).after(50));
    m_service->enqueue("myPages", FakeService::Answer::raw("{}", "application/json", 410).after(150));
    const auto first = post("homePages", {});
    const auto second = post("myPages", {});
    QTRY_COMPARE(m_service->requestCount("myPages"), 1);
    // Both answers are in and handled.
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();

    // One alert on screen: the later one stands for both.
    const QList<AlertPanel *> panels = AlertPanel::visiblePanels();
    // One alert only, showing the later 410 message.
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels.first()->message(), kOtherDevice);

    m_service->enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "new-token"}});
    panels.first()->clickButton(0);
    QTRY_VERIFY(qobject_cast<KVTNavigationController *>(m_window->rootViewController()));
    QVERIFY(m_service->waitForAnswers());
    GuiFixture::settle();
    // A single token fetch and a single session end, with no handler run for either request.
    QCOMPARE(m_service->requestCount("accesstoken"), 1);
    QCOMPARE(m_sessionEnds, 1);
    QCOMPARE(first->calls() + second->calls(), 0);
    QVERIFY(AlertPanel::visiblePanels().isEmpty());
}

QTEST_MAIN(TestSessionManager)
#include "tst_sessionmanager.moc"
