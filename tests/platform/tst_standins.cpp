#include "GuiFixture.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/AnalyticsClient.h"
#include "platform/BackgroundMonitor.h"
#include "platform/ProcessExit.h"
#include "platform/PushClient.h"
#include "platform/ShareClient.h"
#include "platform/UrlOpener.h"
#include "service/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Filled only while a LogScope is alive; its constructor clears it, so each scope starts empty.
QStringList g_log;

// Ignores message type and context, so every line of any level is appended as plain text.
void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_log << text;
}

// Keeps the log lines of its lifetime, debug included.
struct LogScope
{
    LogScope()
    {
        g_log.clear();
        // Turns on every kvt category at all levels, debug included; without it debug lines would
        // be filtered out before reaching capture, and an empty log would prove nothing.
        QLoggingCategory::setFilterRules(QStringLiteral("kvt.*=true"));
        // Keeps the handler in force before the scope so the destructor can put it back.
        previous = qInstallMessageHandler(capture);
    }
    ~LogScope()
    {
        qInstallMessageHandler(previous);
        // Drops the rule set in the constructor so later tests get the default filtering again.
        QLoggingCategory::setFilterRules(QString());
    }
    QtMessageHandler previous;
};

QString identifierFile()
{
    // The identifier is kept in this file inside the data directory, which init removes before
    // every test.
    return AppConfig::shared().dataDir() + QStringLiteral("/advertising-identifier");
}
} // namespace

class TestStandIns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so identifiers and other stored data
    // never carry over.
    void init() { QDir(AppConfig::shared().dataDir()).removeRecursively(); }
    void cleanup()
    {
        // The handlers installed by tests capture locals of a finished test function by reference,
        // so they must not stay installed.
        UrlOpener::setHandler(nullptr);
        ProcessExit::setHandler(nullptr);
    }

    void advertisingIdentifierIsKept()
    {
        const QString first = AdvertisingIdentifier::uuidString();
        // Upper-case hexadecimal in groups of 8-4-4-4-12; static, so it is built once and reused
        // on later calls.
        static const QRegularExpression shape(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
        QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
        // A second call must read back the stored value rather than make a new one.
        QCOMPARE(AdvertisingIdentifier::uuidString(), first);

        // A damaged file gives a new, well-formed identifier that is kept in turn.
        QFile file(identifierFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Content that does not fit the shape, so the next call cannot reuse it.
        file.write("not an identifier");
        file.close();
        const QString second = AdvertisingIdentifier::uuidString();
        QVERIFY(shape.match(second).hasMatch());
        QVERIFY(second != first);
        QCOMPARE(AdvertisingIdentifier::uuidString(), second);
    }

    void urlOpener_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        // Web addresses with a host, tel, mailto and sms pass; the scheme is matched whatever its
        // case. file, javascript, data, a web address with no host, a relative path and an empty
        // string are refused.
        QTest::newRow("https") << "https://dl.example.com/app?x=1" << true;
        QTest::newRow("http") << "http://127.0.0.1:8888/a" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://dl.example.com/" << true;
        QTest::newRow("hotline") << "tel://400-000-0000" << true;
        QTest::newRow("web without host") << "http:///etc/passwd" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("mail") << "mailto:?subject=a&body=b" << true;
        QTest::newRow("sms") << "sms:?body=b" << true;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("relative") << "/download" << false;
        QTest::newRow("empty") << "" << false;
    }

    void urlOpener()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QList<QUrl> seen;
        // The handler records each URL it receives and reports success, so seen shows whether
        // openURL passed the URL on or refused it beforehand.
        UrlOpener::setHandler([&seen](const QUrl &u) {
            seen << u;
            return true;
        });
        QCOMPARE(UrlOpener::openURL(QUrl(url)), opened);
        QCOMPARE(seen.size(), opened ? 1 : 0);
    }

    void processExitIsReplaceable()
    {
        QList<int> statuses;
        // Records the status instead of ending the test process.
        ProcessExit::setHandler([&statuses](int status) { statuses << status; });
        ProcessExit::exit(0);
        QCOMPARE(statuses, QList<int>{0});
    }

    void pushClient()
    {
        PushClient push;
        QSignalSpy failed(&push, &PushClient::didFailToRegister);
        QSignalSpy registered(&push, &PushClient::didRegisterWithDeviceToken);
        // The reply comes later, so no failure is seen at once; failed.wait runs the event loop
        // for up to 1000 ms until it arrives.
        push.registerForRemoteNotifications({PushClient::Alert, {}});
        // Answered later, as the system would.
        QCOMPARE(failed.size(), 0);
        QVERIFY(failed.wait(1000));
        QCOMPARE(registered.size(), 0);
        QCOMPARE(push.registrations().size(), 1);

        // Three raw bytes, 00 ff 10; the client must return exactly these bytes.
        push.registerDeviceToken(QByteArray::fromHex("00ff10"));
        QCOMPARE(push.deviceToken(), QByteArray::fromHex("00ff10"));
        {
            LogScope log;
            push.setLogEnabled(false);
            push.didReceiveRemoteNotification({{"id", 1}});
            QVERIFY(g_log.isEmpty());
        }
        QCOMPARE(push.receivedNotifications().size(), 1);
    }

    void analyticsStartKeepsTheKeyOutOfTheLog()
    {
        AnalyticsClient client;
        const QString key = QStringLiteral("0123456789abcdef01234567");
        LogScope log;
        // Exactly one line must come out; it names the channel but leaves out the key.
        client.start(key, 1, QStringLiteral("APP STORE"), QStringLiteral("1.0.0"));
        QVERIFY(client.isStarted());
        QCOMPARE(client.startOptions().appKey, key);
        QCOMPARE(g_log.size(), 1);
        QVERIFY(g_log.first().contains(QStringLiteral("APP STORE")));
        QVERIFY(!g_log.first().contains(key));
    }

    void shareTargets_data()
    {
        QTest::addColumn<QList<ShareClient::Target>>("installed");
        QTest::addColumn<QList<ShareClient::Target>>("visible");
        // Email, SMS and copy-link are listed whatever is installed. Hidden social targets appear
        // only when the probe reports them installed, and they come before these three.
        const QList<ShareClient::Target> always{ShareClient::Email, ShareClient::Sms, ShareClient::CopyLink};
        QTest::newRow("none installed") << QList<ShareClient::Target>{} << always;
        QTest::newRow("WeChat installed")
            << QList<ShareClient::Target>{ShareClient::WechatSession, ShareClient::WechatTimeline}
            << (QList<ShareClient::Target>{ShareClient::WechatSession, ShareClient::WechatTimeline} + always);
    }

    void shareTargets()
    {
        QFETCH(QList<ShareClient::Target>, installed);
        QFETCH(QList<ShareClient::Target>, visible);
        ShareClient share;
        // Stands in for the real installation check; the list is captured by value.
        share.setInstalledProbe([installed](ShareClient::Target t) { return installed.contains(t); });
        share.hideNotInstallPlatforms({ShareClient::QQ, ShareClient::Qzone, ShareClient::WechatSession,
                                       ShareClient::WechatTimeline, ShareClient::Sina});
        QCOMPARE(share.visibleTargets(), visible);
    }

    void shareAnswersItsAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("answered");
        // An address is answered only when its scheme matches a configured id: wx1234 for WeChat,
        // tencent plus 5678 for QQ, wb plus 9999 for Weibo. wx0000 belongs to a different app, so
        // it is refused.
        QTest::newRow("WeChat") << "wx1234://oauth?code=1" << true;
        QTest::newRow("QQ") << "tencent5678://qzapp/mqzone/0" << true;
        QTest::newRow("Weibo") << "wb9999://response" << true;
        QTest::newRow("other app") << "wx0000://oauth" << false;
        QTest::newRow("web page") << "https://example.com/" << false;
        QTest::newRow("empty") << "" << false;
    }

    void shareAnswersItsAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, answered);
        ShareClient share;
        share.setWXAppId("wx1234", "s", "http://127.0.0.1/");
        share.setQQWithAppId("5678", "k", "http://127.0.0.1/");
        share.setSinaSSOWithRedirectURL("9999", "s", "http://127.0.0.1/redirect");
        QCOMPARE(share.handleOpenURL(QUrl(url)), answered);
    }

    void shareSheet()
    {
        GuiFixture f;
        ShareClient share;
        share.hideNotInstallPlatforms({ShareClient::QQ, ShareClient::Qzone, ShareClient::WechatSession,
                                       ShareClient::WechatTimeline, ShareClient::Sina});
        QList<ShareClient::Target> picked;
        // The QPointer becomes null when the sheet is deleted, so !sheet after settle shows that
        // the sheet closed itself.
        QPointer<QWidget> sheet = share.showShareSheet(nullptr, [&picked](ShareClient::Target t) { picked << t; });
        QVERIFY(sheet && sheet->isVisible());
        QStringList titles;
        for (QPushButton *b : sheet->findChildren<QPushButton *>())
            titles << b->text();
        // The three targets always shown plus a cancel button, in the order of the sheet's
        // children.
        QCOMPARE(titles, (QStringList{"邮件", "短信", "复制链接", "取消"}));

        // Each target button is named shareTarget followed by the target's integer value.
        GuiFixture::tap(sheet->findChild<QPushButton *>(QStringLiteral("shareTarget%1").arg(int(ShareClient::CopyLink))));
        // Lets queued events and deferred deletions run, so the sheet can go away.
        GuiFixture::settle();
        QVERIFY(!sheet);
        QCOMPARE(picked, QList<ShareClient::Target>{ShareClient::CopyLink});

        // A tap on the dimmed part closes it without a choice.
        sheet = share.showShareSheet(nullptr, [&picked](ShareClient::Target t) { picked << t; });
        GuiFixture::tap(sheet, QPoint(10, 10));
        GuiFixture::settle();
        QVERIFY(!sheet);
        // The callback did not run, so only the earlier copy-link choice is recorded.
        QCOMPARE(picked.size(), 1);
    }

    // Which desktop happenings count as entering the background.
    void backgroundMonitor_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("entries");
        // a active, i inactive, h hidden, m minimise, r restore
        QTest::newRow("inactive while starting") << "i" << 0;
        QTest::newRow("active then inactive") << "ai" << 1;
        QTest::newRow("inactive then hidden") << "aih" << 1;
        QTest::newRow("back and away again") << "aiai" << 2;
        QTest::newRow("minimised") << "m" << 1;
        QTest::newRow("minimised, then inactive") << "amih" << 1;
        QTest::newRow("minimised twice") << "mrm" << 2;
    }

    void backgroundMonitor()
    {
        QFETCH(QString, steps);
        QFETCH(int, entries);
        QWidget window;
        window.show();
        BackgroundMonitor monitor;
        monitor.watch(&window);
        QSignalSpy spy(&monitor, &BackgroundMonitor::didEnterBackground);
        // Emits the application signal directly, so the monitor sees exactly the listed sequence
        // whatever the real state is.
        const auto state = [](Qt::ApplicationState s) { Q_EMIT qGuiApp->applicationStateChanged(s); };
        for (QChar step : steps) {
            switch (step.toLatin1()) {
            case 'a': state(Qt::ApplicationActive); break;
            case 'i': state(Qt::ApplicationInactive); break;
            case 'h': state(Qt::ApplicationHidden); break;
            case 'm': window.setWindowState(Qt::WindowMinimized); break;
            case 'r': window.setWindowState(Qt::WindowNoState); break;
            }
        }
        QCOMPARE(spy.size(), entries);

        // The direct trigger always fires.
        monitor.trigger();
        // Unlike the state changes, trigger fires on every call, so two calls add two entries.
        monitor.trigger();
        QCOMPARE(spy.size(), entries + 2);
    }
};

// Builds a full application object, because these tests show widgets and use qGuiApp.
QTEST_MAIN(TestStandIns)
#include "tst_standins.moc"
