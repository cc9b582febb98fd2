/*
 * Decides whether a web page's "js2ios" message is acted on and what it opens. handleMessage first
 * checks the page's origin against allowedOrigins, which rereads the settings on every call, then
 * checks the length, then splits the text with parse and hands code 1 to openProduct and code 2 to
 * openInvite. Both reach the app only through the screen's navigation stack and the hooks
 * LinkOpener::productOpener and loginPresenter, so with no screen, stack or hook the message ends
 * as Ignored. The refusal log flag belongs to each bridge and is reset by documentStarted.
 */
#include "ui/KVTScriptBridge.h"

#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/WebAddress.h"
#include "service/AppConfig.h"
#include "service/KVTUserModel.h"
#include "ui/LinkOpener.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

namespace {
Q_LOGGING_CATEGORY(lcBridge, "kvt.bridge")

// "scheme://host:port" with the scheme's default port filled in; empty for
// anything that is not an http or https address with a host.
QString originOf(const QUrl &url)
{
    if (!WebAddress::isWeb(url))
        return QString();
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    return QStringLiteral("%1://%2:%3")
        .arg(url.scheme(), url.host(QUrl::FullyEncoded))
        .arg(url.port(defaultPort));
}

// Page text goes to the log quoted and cut short.
QString excerpt(const QString &text)
{
    constexpr qsizetype kShown = 80;
    // Only the argument is cut here; the whole message is logged as it is, at most
    // kMaxMessageLength characters long.
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("…");
}
} // namespace

// Empty until the app fills it; openInvite then ignores a message that needs the login screen.
std::function<void(Screen *)> KVTScriptBridge::loginPresenter;

KVTScriptBridge::KVTScriptBridge(Screen *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
}

void KVTScriptBridge::documentStarted()
{
    m_refusalLogged = false;
}

KVTScriptBridge::Message KVTScriptBridge::parse(const QString &text)
{
    // "2" gives code "2" and argument " "; "1,7,x" gives code "1" and argument "7", with the later
    // pieces dropped.
    if (!text.contains(QLatin1Char(',')))
        return {text, QStringLiteral(" ")};
    const QStringList pieces = text.split(QLatin1Char(','));
    return {pieces.at(0), pieces.at(1)};
}

KVTScriptBridge::Outcome KVTScriptBridge::handleMessage(const QString &text, const QUrl &pageUrl)
{
    // The origin is checked first, so a refused page's text is never measured or logged.
    if (!isAllowedOrigin(pageUrl)) {
        // A refused page may send thousands; the log hears of each document
        // once, whatever its address does meanwhile.
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            const QUrl shown = pageUrl.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
            qCWarning(lcBridge).nospace() << "js2ios: message from " << shown.toDisplayString().left(200)
                                          << " ignored (origin not allowed)";
        }
        return Outcome::RefusedOrigin;
    }
    // Checked before the text is logged, so an oversized message never reaches the log.
    if (text.size() > kMaxMessageLength) {
        qCWarning(lcBridge) << "js2ios: message of" << text.size() << "characters ignored";
        return Outcome::Ignored;
    }
    qCInfo(lcBridge) << "js2ios:" << text;

    const Message message = parse(text);
    if (text.contains(QLatin1Char(',')))
        qCInfo(lcBridge) << "js2ios argument:" << excerpt(message.argument);

    // "1," leaves an empty argument and is Ignored.
    if (message.code == QLatin1String("1"))
        return message.argument.isEmpty() ? Outcome::Ignored : openProduct(message.argument);
    if (message.code == QLatin1String("2"))
        return openInvite();
    return Outcome::Ignored;
}

KVTScriptBridge::Outcome KVTScriptBridge::openProduct(const QString &productId)
{
    // m_screen is a QPointer, so a destroyed screen reads as null here.
    NavigationContainer *nav = m_screen ? m_screen->navigationController() : nullptr;
    if (!nav || !LinkOpener::productOpener) {
        qCWarning(lcBridge) << "js2ios: no navigation stack to open the product on";
        return Outcome::Ignored;
    }
    LinkOpener::productOpener(m_screen, productId);
    return Outcome::OpenedProduct;
}

KVTScriptBridge::Outcome KVTScriptBridge::openInvite()
{
    if (!m_screen)
        return Outcome::Ignored;
    // A non-empty uid in the shared user model counts as logged in.
    if (!KVTUserModel::sharedUserModel()->uid().isEmpty()) {
        NavigationContainer *nav = m_screen->navigationController();
        if (!nav) {
            qCWarning(lcBridge) << "js2ios: no navigation stack to open the invitation on";
            return Outcome::Ignored;
        }
        Screen *invite = Storyboard::instantiate(QStringLiteral("More"), QStringLiteral("invite"));
        invite->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(invite, true);
        return Outcome::OpenedInvite;
    }
    if (!loginPresenter)
        return Outcome::Ignored;
    loginPresenter(m_screen);
    return Outcome::PresentedLogin;
}

QStringList KVTScriptBridge::allowedOrigins()
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList origins;
    const QStringList entries
        = AppConfig::shared().value(QStringLiteral("web/bridgeOrigins")).split(blanks, Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QString origin = originOf(QUrl(entry, QUrl::StrictMode));
        if (origin.isEmpty()) {
            // Read for every message: said once, not each time.
            static QSet<QString> reported;
            if (!reported.contains(entry)) {
                reported.insert(entry);
                qCWarning(lcBridge) << "web/bridgeOrigins: not an http or https address:" << entry;
            }
        } else
            origins << origin;
    }
    // Pages the app's own service serves may always send, whatever its port.
    const QString service = originOf(QUrl(AppConfig::shared().serviceBase(), QUrl::StrictMode));
    // The service origin is added only when the settings did not already list it.
    if (!service.isEmpty() && !origins.contains(service))
        origins << service;
    return origins;
}

bool KVTScriptBridge::isAllowedOrigin(const QUrl &pageUrl)
{
    const QString origin = originOf(pageUrl);
    // A page without a web origin is refused without reading the settings.
    return !origin.isEmpty() && allowedOrigins().contains(origin);
}
