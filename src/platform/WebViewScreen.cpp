#include "platform/WebViewScreen.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcWebView, "kvt.webview")
constexpr int kLoggedLength = 200;
} // namespace

bool WebViewScreen::loadUrl(const QUrl &url)
{
    if (!isWebAddress(url)) {
        qCWarning(lcWebView) << "not opened (only http and https):" << addressForLog(url);
        return false;
    }
    load(url);
    return true;
}

bool WebViewScreen::isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString WebViewScreen::addressForLog(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).left(kLoggedLength);
}
