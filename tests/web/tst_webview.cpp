// The web page screen as the app gets it: from the storyboard, which loads
// the kvtweb module on first use. This program does not link the engine;
// it reaches the screen's widgets through Qt's object model only.
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "app/KVTTabBarController.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "platform/WebViewScreen.h"
#include "service/AppConfig.h"

#include <QDesktopServices>
#include <QDir>
#include <QMutex>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
QMutex logMutex;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&logMutex);
        logLines << QString::fromLatin1(context.category ? context.category : "") + ": " + message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

int loggedCount(const QString &text)
{
    QMutexLocker lock(&logMutex);
    int count = 0;
    for (const QString &line : std::as_const(logLines))
        count += line.contains(text) ? 1 : 0;
    return count;
}

bool logged(const QString &text)
{
    return loggedCount(text) > 0;
}

QString pairOf(Screen *screen)
{
    auto *placeholder = qobject_cast<PlaceholderScreen *>(screen);
    return placeholder ? placeholder->storyboard() + "/" + placeholder->identifier() : QString();
}

constexpr int kEngineTimeout = 30000;
} // namespace

class TestWebView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<FakeService> m_service;
    QHash<QString, QByteArray> m_pages;
    QStringList m_openedByDesktop;

public Q_SLOTS:
    // Stands in for the desktop's handlers of the schemes a page may link.
    void openedByDesktop(const QUrl &url) { m_openedByDesktop << url.toString(); }

private:

    QString pageUrl(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QString("http://%1:%2%3").arg(host).arg(m_service->port()).arg(path);
    }

    struct Opened
    {
        GuiFixture fixture;
        NavigationContainer *nav = nullptr;
        Screen *screen = nullptr;
        QWidget *webView = nullptr;
        int depth = 0;

        ImageButton *button(const char *name) const
        {
            return screen->leftBarItem() ? screen->leftBarItem()->findChild<ImageButton *>(name) : nullptr;
        }
    };

    // Opens the web page screen the way every opener does.
    std::unique_ptr<Opened> open(const QString &url, const QString &title = QStringLiteral("活动"))
    {
        auto opened = std::make_unique<Opened>();
        opened->nav = qobject_cast<NavigationContainer *>(opened->fixture.shell()->selectedViewController());
        opened->screen = Storyboard::instantiate(QStringLiteral("Home"), QStringLiteral("Web"));
        opened->screen->setTitle(title);
        opened->screen->setProperty("urlString", url);
        opened->screen->setHidesBottomBarWhenPushed(true);
        opened->nav->pushViewController(opened->screen, true);
        GuiFixture::settle();
        opened->depth = opened->nav->viewControllers().size();
        opened->webView = opened->screen->view()->findChild<QWidget *>(QStringLiteral("webView"));
        return opened;
    }

    static bool waitForLoads(QSignalSpy &spy, int count)
    {
        return GuiFixture::waitForInEventLoop([&] { return spy.size() >= count; }, kEngineTimeout);
    }

    // Taps the page's link as a member would (the link is at 60,60).
    static bool tapLinkUntil(QWidget *webView, const std::function<bool()> &done)
    {
        return tapUntil(webView, QPoint(60, 60), done);
    }

    static QWidget *inputOf(QWidget *webView)
    {
        return webView->focusProxy() ? webView->focusProxy() : webView;
    }

    static QString titleOf(QWidget *webView)
    {
        return webView->property("title").toString();
    }

    // Taps a point of the page until `done`: a page just loaded may not
    // take input yet on a busy machine.
    static bool tapUntil(QWidget *webView, QPoint at, const std::function<bool()> &done)
    {
        QElapsedTimer sinceTap;
        return GuiFixture::waitForInEventLoop(
            [&] {
                if (done())
                    return true;
                if (!sinceTap.isValid() || sinceTap.elapsed() > 500) {
                    GuiFixture::tap(inputOf(webView), at);
                    sinceTap.restart();
                }
                return false;
            },
            kEngineTimeout);
    }

    // A quick swipe that lets go while still moving.
    static void flick(QWidget *widget, QPoint from, QPoint to)
    {
        GuiFixture::waitForInput();
        constexpr int steps = 6;
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(widget, from + (to - from) * i / steps);
            QTest::qWait(8);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    }

    // The number after `key=` in the page's title, once the title has one.
    static bool readTitle(QWidget *webView, const QString &key, int *value)
    {
        const QRegularExpression pattern(QRegularExpression::escape(key) + QStringLiteral("=(-?\\d+)"));
        const QRegularExpressionMatch match = pattern.match(titleOf(webView));
        if (!match.hasMatch())
            return false;
        *value = match.captured(1).toInt();
        return true;
    }

    // Opens a page and waits until it has been drawn once.
    std::unique_ptr<Opened> openDrawn(const QString &path)
    {
        auto opened = open(pageUrl(path));
        if (!GuiFixture::waitForInEventLoop([&] { return titleOf(opened->webView) == QLatin1String("drawn"); },
                                            kEngineTimeout))
            return nullptr;
        return opened;
    }

    // Lets the engine run for a while when the point is that nothing happens.
    static void runEngineFor(int ms)
    {
        GuiFixture::waitForInEventLoop([] { return false; }, ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(recordMessage);
        QVERIFY(m_dir.isValid());
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->isListening());
        m_service->setFallback([this](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
            // An address that answers with no document.
            if (request.path == QLatin1String("/nothing"))
                return FakeService::Answer::raw({}, "text/html", 204);
            if (!m_pages.contains(request.path))
                return std::nullopt;
            // A document that takes its time to come.
            const int delay = request.path.startsWith(QLatin1String("/slow-")) ? 800 : 0;
            return FakeService::Answer::raw(m_pages.value(request.path), "text/html; charset=utf-8").after(delay);
        });

        // Only pages of the test service's own origin may use the bridge.
        const QString config = m_dir.filePath("kvt.ini");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString("[web]\nbridgeOrigins=http://127.0.0.1:%1\n").arg(m_service->port()).toUtf8());
        file.close();
        qputenv("KVT_CONFIG", config.toUtf8());
        AppConfig::reload();

        Storyboard::registerScreen("PointMarket", "goodsDetails",
                                   [] { return new PlaceholderScreen("PointMarket", "goodsDetails"); });

        const QByteArray head = "<!doctype html><meta charset=utf-8>"
                                "<meta name=viewport content='width=device-width'>";
        const QByteArray fullPageLink = "style='display:block;height:95vh;font-size:24px'";
        m_pages["/product.html"] = head + "<p>商品</p><script>"
                                          "window.webkit.messageHandlers.js2ios.postMessage('1,123');</script>";
        // Moves within itself before each message (a replaced history entry
        // or a new fragment), then goes to another document.
        m_pages["/replacing.html"]
            = head + "<script>var n = 0; function next() { if (n == 20) { location.href = '/replacing-next.html';"
                     " return; } if (n % 2) location.hash = 'part' + n;"
                     " else history.replaceState(null, '', '/replaced-' + n + '.html?n=' + n); ++n;"
                     " window.webkit.messageHandlers.js2ios.postMessage('2'); setTimeout(next, 30); }"
                     " setTimeout(next, 300);</script>";
        m_pages["/replacing-next.html"] = head + "<script>window.webkit.messageHandlers.js2ios.postMessage('2');</script>";
        // Asks for an address that answers with no document before each
        // message (the page stays), then goes to another document.
        m_pages["/nocontent.html"]
            = head + "<script>var n = 0; function next() { if (n == 20) { location.href = '/nocontent-next.html';"
                     " return; } location.href = '/nothing'; ++n; setTimeout(function () {"
                     " window.webkit.messageHandlers.js2ios.postMessage('2'); setTimeout(next, 30); }, 100); }"
                     " setTimeout(next, 300);</script>";
        m_pages["/nocontent-next.html"] = m_pages["/replacing-next.html"];
        // Sends, then goes to a document that takes its time and keeps
        // sending while it comes; the next document sends once.
        m_pages["/leaving.html"]
            = head + "<script>function send() { window.webkit.messageHandlers.js2ios.postMessage('2'); }"
                     " send(); setTimeout(function () { location.href = '/slow-next.html';"
                     " setInterval(send, 30); }, 300);</script>";
        m_pages["/slow-next.html"] = m_pages["/replacing-next.html"];
        m_pages["/first.html"] = head + "<a id=next href='/second.html' " + fullPageLink + ">下一页</a>";
        m_pages["/second.html"] = head + "<p>第二页</p>";
        m_pages["/mail.html"] = head + "<a href='mailto:someone@example.com' " + fullPageLink + ">写信</a>";
        m_pages["/call.html"] = head + "<a href='tel:4000000000?ref=secret' " + fullPageLink + ">电话咨询</a>";
        // Pages holding a frame of another origin that fills the view.
        for (const QByteArray &kind : {QByteArray("tel"), QByteArray("custom")}) {
            const QByteArray link = kind == "tel" ? "tel:4000000001" : "kvtcustom://open/app";
            m_pages["/inner-" + kind + ".html"] = head + "<a href='" + link + "' " + fullPageLink + ">打开</a>";
            m_pages["/framed-" + kind + ".html"]
                = head + "<style>body{margin:0}</style><iframe style='border:0;width:100%;height:95vh' src='"
                + pageUrl("/inner-" + kind + ".html", "localhost").toUtf8() + "'></iframe>";
        }
        for (const char *scheme : {"tel", "kvtcustom", "mailto", "sms"})
            QDesktopServices::setUrlHandler(scheme, this, "openedByDesktop");
        m_pages["/framed.html"] = head + "<iframe src='" + pageUrl("/product.html", "localhost").toUtf8()
                                  + "' onload=\"window.webkit.messageHandlers.js2ios.postMessage('1,parent')\">"
                                    "</iframe>";
        // Reports in its title, once drawn, where it came to rest after
        // scrolling and how much text is selected.
        const QByteArray drawn = "<script>addEventListener('load',function(){requestAnimationFrame(function(){"
                                 "requestAnimationFrame(function(){document.title='drawn';});});});</script>";
        QByteArray text;
        for (int i = 0; i < 60; ++i)
            text += "<p>第" + QByteArray::number(i) + "段：积分可在积分商城兑换精选好物，数量有限，先到先得。</p>";
        m_pages["/long.html"]
            = head + drawn + "<style>body{margin:0;font-size:18px}img{display:block;width:100%;height:300px}</style>"
                             "<img src=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                             "height='10'><rect width='10' height='10' fill='orange'/></svg>\">"
            + text
            + "<script>var rest;addEventListener('scroll',function(){clearTimeout(rest);rest=setTimeout(function(){"
              "document.title='rest y='+Math.round(scrollY)+' selected='+getSelection().toString().length;},300);});"
              "</script>";
        // Reports, once a touch has ended (or the engine took it over), how
        // long it was held and how much text is selected then.
        m_pages["/hold.html"]
            = head + drawn + "<style>body{margin:0;font-size:18px}</style>" + text
            + "<script>var began=0;addEventListener('touchstart',function(){began=Date.now();});"
              "function ended(){var held=Date.now()-began;setTimeout(function(){"
              "document.title='held='+held+' selected='+getSelection().toString().length;},300);}"
              "addEventListener('touchend',ended);addEventListener('touchcancel',ended);</script>";
        // A sideways carousel of the page's own, driven by touch events as
        // such pages drive theirs (and only where touches are offered).
        m_pages["/carousel.html"]
            = head + drawn
            + "<style>body{margin:0}#c{overflow:hidden;height:200px;touch-action:pan-y}"
              "#s{width:300%;height:200px;background:linear-gradient(90deg,red,blue)}</style>"
              "<div id=c><div id=s></div></div><div style='height:2000px'></div><script>"
              "var x=0,from=0,at=0;var c=document.getElementById('c'),s=document.getElementById('s');"
              "if('ontouchstart' in window){"
              "c.addEventListener('touchstart',function(e){from=e.touches[0].clientX;at=x;});"
              "c.addEventListener('touchmove',function(e){x=at+e.touches[0].clientX-from;"
              "s.style.transform='translateX('+x+'px)';document.title='carousel x='+Math.round(x)+' y='+"
              "Math.round(scrollY);});}</script>";
        m_pages["/form.html"] = head + drawn
                                + "<input id=f style='font-size:24px;width:300px;margin:40px 10px'><script>"
                                  "var f=document.getElementById('f');"
                                  "f.addEventListener('focus',function(){document.title='focused';});"
                                  "f.addEventListener('input',function(){document.title='value='+f.value;});"
                                  "</script>";
        m_pages["/activity.html"]
            = head + "<style>body{font-family:sans-serif;margin:0}h1{background:#e8380d;color:#fff;"
                     "margin:0;padding:24px 16px;font-size:22px}p{padding:0 16px;line-height:1.6}"
                     "a{display:block;margin:16px;padding:12px;background:#f5f5f5;color:#e8380d;"
                     "text-align:center;text-decoration:none;border-radius:6px}</style>"
                     "<h1>积分狂欢节</h1><p>活动期间兑换指定商品，积分立减 20%。</p>"
                     "<a href='#' onclick=\"window.webkit.messageHandlers.js2ios.postMessage('1,123')\">"
                     "立即兑换</a><a href='#' onclick=\"window.webkit.messageHandlers.js2ios.postMessage('2')\">"
                     "邀请好友</a>";
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"tel", "kvtcustom", "mailto", "sms"})
            QDesktopServices::unsetUrlHandler(scheme);
        qInstallMessageHandler(previousHandler);
    }

    void comesFromTheModule()
    {
        auto opened = open(pageUrl("/second.html"));
        QCOMPARE(opened->screen->metaObject()->className(), "KVTWebView");
        QVERIFY(opened->webView);
        QVERIFY(opened->screen->hidesBottomBarWhenPushed());
    }

    void pageMessageOpensTheProduct()
    {
        auto opened = open(pageUrl("/product.html"));
        QVERIFY(GuiFixture::waitForInEventLoop(
            [&] { return opened->nav->viewControllers().size() == opened->depth + 1; }, kEngineTimeout));
        Screen *top = opened->nav->topViewController();
        QCOMPARE(pairOf(top), QString("PointMarket/goodsDetails"));
        QCOMPARE(top->property("productid").toString(), QString("123"));
    }

    void messageFromAnotherOriginIsIgnored()
    {
        // Same server, but "localhost" is not a listed origin.
        auto opened = open(pageUrl("/product.html", "localhost"));
        QVERIFY(GuiFixture::waitForInEventLoop([] { return logged("js2ios: message from \"http://localhost:"); },
                                               kEngineTimeout));
        GuiFixture::settle();
        QCOMPARE(opened->nav->viewControllers().size(), opened->depth);
    }

    // Pages of an origin that is not listed, sending message after message
    // while they move within themselves, ask for an address that answers
    // with no document, or wait for the next document to come: the log
    // hears of each document that loads once, the next one included.
    void refusedPageIsLoggedOncePerDocument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("first"); // where the first message comes from
        QTest::addColumn<QString>("next");
        QTest::newRow("moves within itself") << "/replacing.html" << "/replaced-" << "/replacing-next.html";
        QTest::newRow("no document answered") << "/nocontent.html" << "/nocontent.html" << "/nocontent-next.html";
        QTest::newRow("sends while the next comes") << "/leaving.html" << "/leaving.html" << "/slow-next.html";
    }

    void refusedPageIsLoggedOncePerDocument()
    {
        QFETCH(QString, path);
        QFETCH(QString, first);
        QFETCH(QString, next);
        const QString refusedLine = "js2ios: message from \"" + pageUrl("/", "localhost");
        const QString firstLine = "js2ios: message from \"" + pageUrl(first, "localhost");
        const QString nextLine = "js2ios: message from \"" + pageUrl(next, "localhost");
        const int before = loggedCount(refusedLine);
        QCOMPARE(loggedCount(firstLine), 0);
        QCOMPARE(loggedCount(nextLine), 0);
        auto opened = open(pageUrl(path, "localhost"));
        QVERIFY(GuiFixture::waitForInEventLoop([&] { return logged(nextLine); }, kEngineTimeout));
        runEngineFor(500);
        QCOMPARE(loggedCount(firstLine), 1);
        QCOMPARE(loggedCount(nextLine), 1);
        QCOMPARE(loggedCount(refusedLine) - before, 2);
        QCOMPARE(opened->nav->viewControllers().size(), opened->depth);
    }

    void framesInsideThePageCannotSend()
    {
        // The frame (another origin) tries first; the page sends once the frame has loaded.
        auto opened = open(pageUrl("/framed.html"));
        QVERIFY(GuiFixture::waitForInEventLoop(
            [&] { return opened->nav->viewControllers().size() > opened->depth; }, kEngineTimeout));
        GuiFixture::settle();
        runEngineFor(200);
        QCOMPARE(opened->nav->viewControllers().size(), opened->depth + 1);
        QCOMPARE(opened->nav->topViewController()->property("productid").toString(), QString("parent"));
    }

    void backGoesBackInThePageThenPops()
    {
        auto opened = open(pageUrl("/first.html"));
        QSignalSpy loads(opened->webView, SIGNAL(loadFinished(bool)));
        QVERIFY(waitForLoads(loads, 1));
        ImageButton *back = opened->button("backButton");
        ImageButton *close = opened->button("closeButton");
        QVERIFY(back && close);
        QCOMPARE(close->property("tag").toInt(), 1000);
        QVERIFY(!close->isVisible());

        // Follow the link as a member would, by tapping it.
        QVERIFY(tapLinkUntil(opened->webView, [&] { return loads.size() >= 2; }));
        QCOMPARE(opened->webView->property("url").toUrl().path(), QString("/second.html"));
        QVERIFY(close->isVisible());

        GuiFixture::tap(back);
        QVERIFY(waitForLoads(loads, 3));
        QCOMPARE(opened->webView->property("url").toUrl().path(), QString("/first.html"));
        QCOMPARE(opened->nav->topViewController(), opened->screen);
        QVERIFY(!close->isVisible());

        GuiFixture::tap(back);
        QVERIFY(GuiFixture::waitForInEventLoop(
            [&] { return opened->nav->viewControllers().size() == opened->depth - 1; }));
    }

    void closePopsFromAnyPage()
    {
        auto opened = open(pageUrl("/first.html"));
        QSignalSpy loads(opened->webView, SIGNAL(loadFinished(bool)));
        QVERIFY(waitForLoads(loads, 1));
        QVERIFY(tapLinkUntil(opened->webView, [&] { return loads.size() >= 2; }));
        ImageButton *close = opened->button("closeButton");
        QVERIFY(close->isVisible());
        GuiFixture::tap(close);
        QVERIFY(GuiFixture::waitForInEventLoop(
            [&] { return opened->nav->viewControllers().size() == opened->depth - 1; }));
    }

    void linksToOtherSchemesAreNotFollowed()
    {
        auto opened = open(pageUrl("/mail.html"));
        QSignalSpy loads(opened->webView, SIGNAL(loadFinished(bool)));
        QVERIFY(waitForLoads(loads, 1));
        QVERIFY(tapLinkUntil(opened->webView,
                             [] { return logged("not opened (only http and https): \"mailto:"); }));
        QCOMPARE(opened->webView->property("url").toUrl().path(), QString("/mail.html"));
    }

    // The borrow tab's plain view: no bridge, and a link to another scheme
    // keeps the page; the log leaves the link's query out.
    void borrowPageFollowsOnlyWebLinks()
    {
        GuiFixture fixture;
        Screen *screen = Storyboard::instantiate(QStringLiteral("Borrow"), QStringLiteral("webV"));
        QVERIFY(QLatin1String(screen->metaObject()->className()) == QLatin1String("KVTPlainWebView"));
        auto *nav = qobject_cast<NavigationContainer *>(fixture.shell()->selectedViewController());
        nav->pushViewController(screen, false);
        GuiFixture::settle();
        QWidget *webView = screen->view();
        QSignalSpy loads(webView, SIGNAL(loadFinished(bool)));
        auto *page = qobject_cast<WebViewScreen *>(screen);
        QVERIFY(page);
        QVERIFY(page->loadUrl(QUrl(pageUrl("/call.html"))));
        QVERIFY(waitForLoads(loads, 1));
        QVERIFY(tapLinkUntil(webView, [] { return logged("not opened (only http and https): \"tel:4000000000\""); }));
        QVERIFY(!logged("secret"));
        QCOMPARE(webView->property("url").toUrl().path(), QString("/call.html"));
    }

    // A frame of another origin inside an allowed page: its links to other
    // schemes are refused as well and never reach the desktop's handlers.
    void linksInFramesAreNotFollowed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("refused");
        QTest::newRow("telephone") << "/framed-tel.html" << "\"tel:4000000001\"";
        QTest::newRow("custom scheme") << "/framed-custom.html" << "\"kvtcustom://open/app\"";
    }

    void linksInFramesAreNotFollowed()
    {
        QFETCH(QString, page);
        QFETCH(QString, refused);
        m_openedByDesktop.clear();
        auto opened = open(pageUrl(page));
        QSignalSpy loads(opened->webView, SIGNAL(loadFinished(bool)));
        QVERIFY(waitForLoads(loads, 1));
        QVERIFY(tapLinkUntil(opened->webView, [&] { return logged(refused) || !m_openedByDesktop.isEmpty(); }));
        // Tapped again and again, the page is logged once.
        QWidget *input = opened->webView->focusProxy() ? opened->webView->focusProxy() : opened->webView;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
            runEngineFor(100);
        }
        runEngineFor(300);
        QVERIFY2(m_openedByDesktop.isEmpty(), qPrintable(m_openedByDesktop.join(' ')));
        QCOMPARE(loggedCount(refused), 1);
        QCOMPARE(opened->webView->property("url").toUrl().path(), page);
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QUrl::fromLocalFile(QDir::current().absoluteFilePath("page.html")).toString();
        QTest::newRow("data") << "data:text/html,<script>window.webkit.messageHandlers.js2ios.postMessage('1,1')"
                                 "</script>";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("no scheme") << "127.0.0.1/first.html";
        QTest::newRow("empty") << "";
    }

    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        const int before = m_service->requests().size();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened \\(only http and https\\)"));
        auto opened = open(address);
        runEngineFor(300);
        QVERIFY(opened->webView->property("url").toUrl().isEmpty());
        QCOMPARE(opened->nav->viewControllers().size(), opened->depth);
        QCOMPARE(m_service->requests().size(), before);
    }

    // The pointer is a finger on the page: a drag moves the page by about
    // as far as it went, also one that starts on a picture; a flick carries
    // it on; none selects text.
    void dragsScrollThePage_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<bool>("flicked");
        QTest::newRow("drag on text") << QPoint(150, 500) << false;
        QTest::newRow("drag on a picture") << QPoint(150, 250) << false;
        QTest::newRow("flick") << QPoint(150, 500) << true;
    }

    void dragsScrollThePage()
    {
        QFETCH(QPoint, from);
        QFETCH(bool, flicked);
        auto opened = openDrawn("/long.html");
        QVERIFY(opened);
        QWidget *input = inputOf(opened->webView);
        const QPoint to = from - QPoint(0, 200);
        if (flicked)
            flick(input, from, to);
        else
            GuiFixture::drag(input, from, to, 10);
        int y = 0;
        QVERIFY2(GuiFixture::waitForInEventLoop([&] { return readTitle(opened->webView, "rest y", &y); },
                                                kEngineTimeout),
                 qPrintable(titleOf(opened->webView)));
        int selected = -1;
        QVERIFY(readTitle(opened->webView, "selected", &selected));
        QCOMPARE(selected, 0);
        QVERIFY(!opened->webView->property("hasSelection").toBool());
        if (flicked)
            QVERIFY2(y > 300, qPrintable(QString::number(y)));
        else
            QVERIFY2(y >= 160 && y <= 240, qPrintable(QString::number(y)));
    }

    // A page's own sideways carousel gets the finger's touches; the page
    // itself stays where it is.
    void pageCarouselTakesSidewaysDrags()
    {
        auto opened = openDrawn("/carousel.html");
        QVERIFY(opened);
        GuiFixture::drag(inputOf(opened->webView), QPoint(300, 100), QPoint(100, 100), 10);
        int x = 0;
        int y = -1;
        QVERIFY2(GuiFixture::waitForInEventLoop(
                     [&] { return readTitle(opened->webView, "carousel x", &x) && x <= -150; }, kEngineTimeout),
                 qPrintable(titleOf(opened->webView)));
        QVERIFY(readTitle(opened->webView, "y", &y));
        QCOMPARE(y, 0);
    }

    // A finger held on the page's text selects no word: the member could
    // neither copy it nor share it.
    void holdingAFingerSelectsNothing()
    {
        auto opened = openDrawn("/hold.html");
        QVERIFY(opened);
        QWidget *input = inputOf(opened->webView);
        GuiFixture::waitForInput();
        QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, QPoint(120, 100));
        runEngineFor(1600);
        QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, QPoint(120, 100));
        int held = 0;
        QVERIFY2(GuiFixture::waitForInEventLoop([&] { return readTitle(opened->webView, "held", &held); },
                                                kEngineTimeout),
                 qPrintable(titleOf(opened->webView)));
        QVERIFY2(held >= 1200, qPrintable(titleOf(opened->webView)));
        int selected = -1;
        QVERIFY(readTitle(opened->webView, "selected", &selected));
        QCOMPARE(selected, 0);
        QVERIFY(!opened->webView->property("hasSelection").toBool());
    }

    // A tap focuses the page's own field, and the keyboard types into it.
    void tapFocusesThePagesField()
    {
        auto opened = openDrawn("/form.html");
        QVERIFY(opened);
        QVERIFY(tapUntil(opened->webView, QPoint(100, 60),
                         [&] { return titleOf(opened->webView) == QLatin1String("focused"); }));
        GuiFixture::typeAtFocus(opened->fixture.window(), QStringLiteral("abc"));
        QVERIFY2(GuiFixture::waitForInEventLoop([&] { return titleOf(opened->webView) == QLatin1String("value=abc"); },
                                                kEngineTimeout),
                 qPrintable(titleOf(opened->webView)));
    }

    void screenshot()
    {
        auto opened = open(pageUrl("/activity.html"), "积分狂欢节");
        QSignalSpy loads(opened->webView, SIGNAL(loadFinished(bool)));
        QVERIFY(waitForLoads(loads, 1));
        // The page itself is drawn: its heading's band, in the page's red.
        QWidget *window = opened->fixture.window();
        const QColor band(0xe8, 0x38, 0x0d);
        const auto bandShown = [&] {
            const QImage shot = window->grab().toImage();
            const qreal ratio = shot.devicePixelRatio();
            const QPoint at = opened->webView->mapTo(window, QPoint(opened->webView->width() / 2, 20));
            const QColor seen = shot.pixelColor(at * ratio);
            return std::abs(seen.red() - band.red()) <= 3 && std::abs(seen.green() - band.green()) <= 3
                && std::abs(seen.blue() - band.blue()) <= 3;
        };
        QVERIFY(GuiFixture::waitForInEventLoop(bandShown, kEngineTimeout));
        PhoneShots::shoot(window, "web-page");
        PhoneShots::check(window);
        PhoneShots::shows(window, opened->webView);
    }
};

QTEST_MAIN(TestWebView)
#include "tst_webview.moc"
