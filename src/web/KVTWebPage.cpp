#include "web/KVTWebPage.h"

#include "platform/WebAddress.h"
#include "platform/WebViewScreen.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcWeb, "kvt.web")
}

KVTWebPage::KVTWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool KVTWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && !WebAddress::isWeb(url)) {
        qCWarning(lcWeb) << "not opened (only http and https):" << WebViewScreen::addressForLog(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
