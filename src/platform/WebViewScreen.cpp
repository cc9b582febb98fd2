/*
 * Checks addresses with WebAddress before the engine is asked for them, and trims addresses for
 * the log.
 */
#include "platform/WebViewScreen.h"

#include "platform/WebAddress.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcWebView, "kvt.webview")
constexpr int kLoggedLength = 200;
} // namespace

bool WebViewScreen::loadUrl(const QUrl &url)
{
    if (!WebAddress::isWeb(url)) {
        qCWarning(lcWebView) << "not opened (only http and https):" << addressForLog(url);
        return false;
    }
    load(url);
    return true;
}

QString WebViewScreen::addressForLog(const QUrl &url)
{
    // The user part, query and fragment are removed first, then the text is cut to 200 characters.
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).left(kLoggedLength);
}
