#include "app/KVTNavigationController.h"
#include "GuiFixture.h"
#include "app/KVTTabBarController.h"
#include "platform/AppWindow.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "platform/TabShell.h"
#include "service/AppConfig.h"
#include "service/KVTUserModel.h"
#include "ui/KVTBaseViewController.h"
#include "ui/KVTScriptBridge.h"

#include <QTemporaryDir>
#include <QTest>

using Outcome = KVTScriptBridge::Outcome;

namespace {
// Stands where the web page screen would be.
class KVTHostController : public KVTBaseViewController
{
public:
    QString pageName() const override { return QStringLiteral("KVTHostController"); }
};

// Its origin is the first bridgeOrigins entry written in initTestCase. Path and query play no part
// in the match.
const QUrl kAllowedPage(QStringLiteral("https://shop.example.com/activity/1.html?x=1"));

// The screens the bridge opens, as plain stand-ins, so these cases do not
// depend on how far those screens are built.
void registerStandIns()
{
    // Each pair becomes a PlaceholderScreen factory, so pairOf can name whatever the bridge
    // opened.
    for (const auto &[storyboard, identifier] :
         {std::pair{"PointMarket", "goodsDetails"}, {"More", "invite"}, {"Login", "Login"}}) {
        const QString sb = QString::fromLatin1(storyboard);
        const QString id = QString::fromLatin1(identifier);
        // sb and id are captured by value because the factory runs later, after the loop's
        // temporaries are gone.
        Storyboard::registerScreen(sb, id, [sb, id] { return new PlaceholderScreen(sb, id); });
    }
}

QString pairOf(Screen *screen)
{
    auto *placeholder = qobject_cast<PlaceholderScreen *>(screen);
    // Any other screen gives a null string, which never equals an expected pair.
    return placeholder ? placeholder->storyboard() + "/" + placeholder->identifier() : QString();
}
} // namespace

class TestScriptBridge : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    struct Host
    {
        GuiFixture fixture;
        KVTHostController *screen = new KVTHostController;
        NavigationContainer *nav = nullptr;
        int depth = 0;

        Host()
        {
            // The fixture's selected tab is taken to be a NavigationContainer; every later depth
            // check goes through this pointer.
            nav = qobject_cast<NavigationContainer *>(fixture.shell()->selectedViewController());
            nav->pushViewController(screen, false);
            // Settling lets the push finish before the depth is taken, so a pending push does not
            // shift later comparisons.
            GuiFixture::settle();
            // The recorded depth includes the host screen itself.
            depth = nav->viewControllers().size();
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString config = m_dir.filePath("kvt.ini");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The entries are separated by two spaces and a tab. origins_data shows that the path of
        // the second entry is ignored, its port must match exactly, and the ftp entry is never
        // honoured.
        file.write("[web]\nbridgeOrigins=https://shop.example.com  http://127.0.0.1:8888/kvtService/mobile"
                   "\tftp://files.example.com\n");
        file.close();
        // AppConfig reads the file named by KVT_CONFIG. reload makes it take the new file now.
        qputenv("KVT_CONFIG", config.toUtf8());
        AppConfig::reload();
        registerStandIns();
    }

    void init()
    {
        // Each case starts logged out unless it sets a uid itself.
        KVTUserModel::sharedUserModel()->setUid(QString());
    }

    void messages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("productId");

        const QString none;
        // The outcome column is an int, so each Outcome is stored cast.
        const auto row = [](const char *name, const QString &message, bool loggedIn, Outcome outcome,
                            const QString &productId = QString()) {
            QTest::newRow(name) << message << loggedIn << int(outcome) << productId;
        };
        row("product", "1,123", false, Outcome::OpenedProduct, "123");
        row("product, logged in", "1,123", true, Outcome::OpenedProduct, "123");
        // "1," with an empty id is ignored, while a bare "1" opens a product with the single-space
        // id " ".
        row("product id empty", "1,", false, Outcome::Ignored);
        row("later pieces ignored", "1,abc,def", false, Outcome::OpenedProduct, "abc");
        row("bare 1 opens a blank id", "1", false, Outcome::OpenedProduct, " ");
        // The id is passed on untrimmed, spaces included.
        row("id kept as sent", "1, 12 ", false, Outcome::OpenedProduct, " 12 ");
        row("invite, logged out", "2", false, Outcome::PresentedLogin);
        row("invite, logged in", "2", true, Outcome::OpenedInvite);
        row("invite with argument", "2,x", true, Outcome::OpenedInvite);
        row("unknown code", "3", true, Outcome::Ignored);
        row("unknown code with id", "0,123", true, Outcome::Ignored);
        // The code must be exactly the first field. A leading space or "12" does not match code 1.
        row("code not trimmed", " 1,123", false, Outcome::Ignored);
        row("code is not a prefix", "12,123", false, Outcome::Ignored);
        row("empty", "", true, Outcome::Ignored);
        row("null", none, true, Outcome::Ignored);
        row("only a comma", ",", true, Outcome::Ignored);
        // The message is exactly kMaxMessageLength characters long: "1," plus that length minus
        // two digits. One character more is ignored.
        const QString longest = "1," + QString(KVTScriptBridge::kMaxMessageLength - 2, QLatin1Char('7'));
        row("longest message", longest, false, Outcome::OpenedProduct, longest.mid(2));
        row("oversized message", longest + "7", false, Outcome::Ignored);
        row("huge message", "1," + QString(1 << 20, QLatin1Char('9')), false, Outcome::Ignored);
    }

    void messages()
    {
        QFETCH(QString, message);
        QFETCH(bool, loggedIn);
        QFETCH(int, outcome);
        QFETCH(QString, productId);
        // Logged out is set with an empty uid, not a null one.
        KVTUserModel::sharedUserModel()->setUid(loggedIn ? QStringLiteral("1001") : QStringLiteral(""));

        Host host;
        KVTScriptBridge bridge(host.screen);
        QCOMPARE(int(bridge.handleMessage(message, kAllowedPage)), outcome);
        // Settling lets any push or presentation finish before the stack and window are inspected.
        GuiFixture::settle();

        AppWindow *window = host.fixture.window();
        switch (Outcome(outcome)) {
        case Outcome::OpenedProduct: {
            QCOMPARE(host.nav->viewControllers().size(), host.depth + 1);
            Screen *top = host.nav->topViewController();
            QCOMPARE(pairOf(top), QString("PointMarket/goodsDetails"));
            QCOMPARE(top->property("productid").toString(), productId);
            QVERIFY(top->hidesBottomBarWhenPushed());
            break;
        }
        case Outcome::OpenedInvite:
            QCOMPARE(host.nav->viewControllers().size(), host.depth + 1);
            QCOMPARE(pairOf(host.nav->topViewController()), QString("More/invite"));
            QVERIFY(host.nav->topViewController()->hidesBottomBarWhenPushed());
            break;
        case Outcome::PresentedLogin: {
            // Login is presented modally rather than pushed, so the host stack keeps its depth.
            QCOMPARE(host.nav->viewControllers().size(), host.depth);
            auto *presented = qobject_cast<KVTNavigationController *>(window->topPresentedViewController());
            QVERIFY(presented);
            QCOMPARE(presented->viewControllers().size(), 1);
            Screen *login = presented->viewControllers().first();
            QCOMPARE(pairOf(login), QString("Login/Login"));
            QCOMPARE(login->property("fromMall"), QVariant(true));
            break;
        }
        default:
            QCOMPARE(host.nav->viewControllers().size(), host.depth);
            // When nothing was presented, the top presented controller is the root one.
            QCOMPARE(window->topPresentedViewController(), window->rootViewController());
        }
    }

    // The same bridge first presents login; once a uid is set and login is dismissed, the same
    // message opens invite.
    void loginThenInvite()
    {
        Host host;
        KVTScriptBridge bridge(host.screen);
        QCOMPARE(bridge.handleMessage("2", kAllowedPage), Outcome::PresentedLogin);
        GuiFixture::settle();
        KVTUserModel::sharedUserModel()->setUid("1001");
        host.fixture.window()->topPresentedViewController()->dismissViewControllerAnimated(false);
        GuiFixture::settle();
        QCOMPARE(bridge.handleMessage("2", kAllowedPage), Outcome::OpenedInvite);
        GuiFixture::settle();
        QCOMPARE(pairOf(host.nav->topViewController()), QString("More/invite"));
    }

    void origins_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("listed origin") << "https://shop.example.com/a/b.html#top" << true;
        // Port 443 written out matches the https entry that gives no port.
        QTest::newRow("explicit default port") << "https://shop.example.com:443/" << true;
        // Host and scheme compare without regard to case.
        QTest::newRow("host case") << "https://SHOP.Example.com/" << true;
        QTest::newRow("scheme case") << "HTTPS://shop.example.com/" << true;
        // User info before the host is not part of the origin.
        QTest::newRow("user info does not matter") << "https://someone@shop.example.com/" << true;
        QTest::newRow("second entry, other path") << "http://127.0.0.1:8888/pages/x.html" << true;
        QTest::newRow("other scheme") << "http://shop.example.com/" << false;
        QTest::newRow("other port") << "https://shop.example.com:8443/" << false;
        QTest::newRow("second entry, default port") << "http://127.0.0.1/" << false;
        // The host must match the listed one exactly. Subdomains, suffixed hosts, the listed host
        // used as user info, and the listed host inside the path all fail.
        QTest::newRow("subdomain") << "https://evil.shop.example.com/" << false;
        QTest::newRow("suffix host") << "https://shop.example.com.evil.net/" << false;
        QTest::newRow("listed host as user info") << "https://shop.example.com@evil.net/" << false;
        QTest::newRow("listed host in path") << "https://evil.net/https://shop.example.com/" << false;
        QTest::newRow("non-web entry is not honoured") << "ftp://files.example.com/" << false;
        QTest::newRow("file") << "file:///tmp/page.html" << false;
        QTest::newRow("data") << "data:text/html,<script>1</script>" << false;
        QTest::newRow("about:blank") << "about:blank" << false;
        QTest::newRow("empty") << "" << false;
    }

    void origins()
    {
        QFETCH(QString, page);
        QFETCH(bool, allowed);
        QCOMPARE(KVTScriptBridge::isAllowedOrigin(QUrl(page)), allowed);
    }

    // The service's own pages may send on whatever port it runs.
    void serviceOriginOnAnyPort()
    {
        // KVT_SERVICE_BASE adds the service's own origin with its exact port.
        qputenv("KVT_SERVICE_BASE", "http://127.0.0.1:34567/kvtService/mobile");
        AppConfig::reload();
        const bool own = KVTScriptBridge::isAllowedOrigin(QUrl("http://127.0.0.1:34567/pages/activity.html"));
        const bool otherPort = KVTScriptBridge::isAllowedOrigin(QUrl("http://127.0.0.1:34568/pages/activity.html"));
        // The variable is unset and the config reloaded before the checks. A failing QVERIFY
        // returns early and would otherwise leave the override set for later cases.
        qunsetenv("KVT_SERVICE_BASE");
        AppConfig::reload();
        QVERIFY(own);
        QVERIFY(!otherPort);
        // Once the override is gone, the same address is refused, since kvt.ini does not list it.
        QVERIFY(!KVTScriptBridge::isAllowedOrigin(QUrl("http://127.0.0.1:34567/pages/activity.html")));
    }

    // A refused page is logged once per document, whatever its address
    // does meanwhile (a page may replace its history entry before each
    // message); a new navigation starts a new document. Steps: "new
    // document", or a page address that sends "1,123" and "2".
    void wrongOriginOpensNothing_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("logged");
        const QString nav = QStringLiteral("new document");
        QStringList sameAddress;
        QStringList replaced;
        for (int i = 0; i < 200; ++i) {
            sameAddress << "https://evil.net/x?token=secret";
            replaced << QString("https://evil.net/%1/page.html?n=%2#part%3").arg(i % 7).arg(i).arg(i % 3);
        }
        QTest::newRow("one address, many messages") << sameAddress << QStringList{"https://evil.net/x"};
        QTest::newRow("address replaced before each message") << replaced << QStringList{"https://evil.net/0/page.html"};
        // After the first new document, x is logged and x?b is not. After the second, y is logged
        // and z is not.
        QTest::newRow("a new document logs again")
            << (QStringList{nav, "https://evil.net/x", "https://evil.net/x?b", nav, "https://evil.net/y",
                            "https://evil.net/z"})
            << QStringList{"https://evil.net/x", "https://evil.net/y"};
        QTest::newRow("the same address loaded again logs again")
            << (QStringList{"https://evil.net/x", nav, "https://evil.net/x", "https://evil.net/x"})
            << QStringList{"https://evil.net/x", "https://evil.net/x"};
        // Starting documents that send nothing logs nothing, and a non-default port stays in the
        // logged address.
        QTest::newRow("documents that sent nothing log nothing")
            << (QStringList{nav, nav, nav, "http://other.example.org:8080/a"})
            << QStringList{"http://other.example.org:8080/a"};
        // User info, query and fragment are all dropped from the logged address.
        QTest::newRow("secrets in the address stay out of the log")
            << QStringList{"https://user:pw@evil.net/login?token=secret#pin"} << QStringList{"https://evil.net/login"};
    }

    void wrongOriginOpensNothing()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, logged);
        KVTUserModel::sharedUserModel()->setUid("1001");
        Host host;
        KVTScriptBridge bridge(host.screen);
        // Any "js2ios: message from" warning that is not consumed by the ignoreMessage calls below
        // fails the case. Each expected address is ignored once, so a second log line for the same
        // document fails.
        QTest::failOnWarning(QRegularExpression("js2ios: message from"));
        for (const QString &page : logged) {
            // The pattern is anchored and the address is escaped, so the logged address must end
            // right at the closing quote, with no query attached.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString("^js2ios: message from \"%1\" ignored")
                                                                      .arg(QRegularExpression::escape(page))));
        }
        for (const QString &step : steps) {
            if (step == QLatin1String("new document")) {
                bridge.documentStarted();
                continue;
            }
            for (const char *message : {"1,123", "2"})
                QCOMPARE(bridge.handleMessage(message, QUrl(step)), Outcome::RefusedOrigin);
        }
        GuiFixture::settle();
        QCOMPARE(host.nav->viewControllers().size(), host.depth);
    }

    void noScreenToActFor()
    {
        // The host screen is never pushed anywhere, so the bridge has no stack to act on.
        auto *loose = new KVTHostController;
        KVTScriptBridge bridge(loose);
        QCOMPARE(bridge.handleMessage("1,123", kAllowedPage), Outcome::Ignored);
        delete loose;
        // After the screen is deleted, the bridge still answers Ignored for both codes.
        QCOMPARE(bridge.handleMessage("1,123", kAllowedPage), Outcome::Ignored);
        QCOMPARE(bridge.handleMessage("2", kAllowedPage), Outcome::Ignored);
    }
};

QTEST_MAIN(TestScriptBridge)
#include "tst_scriptbridge.moc"
