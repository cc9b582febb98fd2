/*
 * Lets through only tel, mailto, sms and web addresses, then hands them to the installed handler,
 * or to QDesktopServices when none is set.
 */
#include "platform/UrlOpener.h"

#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrlOpener, "kvt.urlopener")

namespace {
UrlOpener::Handler &handler()
{
    // Empty until setHandler gives it one; an empty handler means the desktop opener is used.
    static UrlOpener::Handler h;
    return h;
}
} // namespace

bool UrlOpener::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // Telephone links, and the e-mail and SMS addresses of sharing.
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto") || scheme == QLatin1String("sms"))
        return true;
    return WebAddress::isWeb(url);
}

bool UrlOpener::openURL(const QUrl &url)
{
    if (!isAllowed(url)) {
        // Only the scheme is logged, never the rest of the address.
        qCWarning(lcUrlOpener).noquote() << "refused to open an address with scheme"
                                         << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme());
        return false;
    }
    // A set handler takes the place of the desktop opener completely, and its answer is returned.
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler h)
{
    handler() = std::move(h);
}
