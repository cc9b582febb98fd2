#include "web/KVTWebView.h"

#include "platform/BackButton.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/WebAddress.h"
#include "platform/WebViewScreen.h"
#include "ui/KVTScriptBridge.h"
#include "web/KVTScriptHandler.h"
#include "web/KVTWebPage.h"
#include "web/PhonePage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {
Q_LOGGING_CATEGORY(lcWeb, "kvt.web")

const Storyboard::Registration registration(QStringLiteral("Home"), QStringLiteral("Web"), [] {
    return new KVTWebView;
});

constexpr int kCloseButtonTag = 1000;

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWeb) << "missing resource" << path;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// One of the bridge's scripts, run in every new document of the page before
// the page's own scripts, wrapped in one function so that it leaves no
// globals of its own. Frames inside the page get none: only the page itself
// may send.
QWebEngineScript bridgeScript(const QString &name, const QString &source, quint32 worldId)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QStringLiteral("(function () {\n%1\n})();").arg(source));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(worldId);
    script.setRunsOnSubFrames(false);
    return script;
}
} // namespace

KVTWebView::KVTWebView(QObject *parent)
    : KVTBaseViewController(parent)
{
}

KVTWebView::~KVTWebView() = default;

QWebEngineView *KVTWebView::webView() const
{
    return m_webView;
}

void KVTWebView::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new QWebEngineView(view());
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setPage(new KVTWebPage(QWebEngineProfile::defaultProfile(), m_webView));
    PhonePage::setUp(m_webView);
    layout->addWidget(m_webView);
    connect(m_webView.data(), &QWebEngineView::loadFinished, this, [this] { pageLoaded(); });

    // The bridge script must be in place before the first document starts.
    setUpBridge();

    const QUrl url(m_urlString);
    if (WebAddress::isWeb(url))
        m_webView->load(url);
    else
        qCWarning(lcWeb) << "not opened (only http and https):" << WebViewScreen::addressForLog(url);

    setUpBarButtons();
}

void KVTWebView::setUpBridge()
{
    QWebEnginePage *page = m_webView->page();
    m_bridge = new KVTScriptBridge(this, this);
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("js2ios"), new KVTScriptHandler(page, m_bridge, channel));
    // The channel lives in a world page scripts cannot reach, with the relay
    // that tells of each new document: a refused page is logged once per
    // document that loads, whatever its address does meanwhile.
    static const QString shim = readResource(QStringLiteral(":/kvtweb/js2ios.js"));
    static const QString relay = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n')
        + readResource(QStringLiteral(":/kvtweb/js2ios-relay.js"));
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    page->scripts().insert(bridgeScript(QStringLiteral("js2ios"), shim, QWebEngineScript::MainWorld));
    page->scripts().insert(bridgeScript(QStringLiteral("js2ios-relay"), relay, QWebEngineScript::ApplicationWorld));
}

void KVTWebView::setUpBarButtons()
{
    // The back button every screen has, in the same place; the close button
    // right of its 24-point box. The container's margin is the chevron's
    // overhang, so the bar lines the box up as it does a lone back button.
    auto *container = new QWidget;
    ImageButton *back = BackButton::make(this, [this] { backTapped(); });
    back->setParent(container);
    back->move(0, 0);
    const int box = back->contentsMargins().left();

    m_closeButton = new ImageButton(container);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setProperty("tag", kCloseButtonTag);
    m_closeButton->setText(QStringLiteral("关闭"));
    QFont font = m_closeButton->font();
    font.setPixelSize(15);
    m_closeButton->setFont(font);
    m_closeButton->setTitleColor(Qt::black);
    m_closeButton->setGeometry(box + 24, (back->height() - 24) / 2, 50, 24);
    // Over the back button's finger margin: a tap on its title closes.
    m_closeButton->raise();
    m_closeButton->hide();
    connect(m_closeButton.data(), &ImageButton::clicked, this, [this] { closeTapped(); });

    container->setContentsMargins(box, 0, 0, 0);
    container->setFixedSize(m_closeButton->geometry().right() + 1, back->height());
    setLeftBarItem(container);
}

void KVTWebView::backTapped()
{
    if (m_webView && m_webView->history()->canGoBack()) {
        m_webView->back();
        return;
    }
    if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void KVTWebView::closeTapped()
{
    if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void KVTWebView::pageLoaded()
{
    if (m_closeButton && m_webView)
        m_closeButton->setVisible(m_webView->history()->canGoBack());
}
