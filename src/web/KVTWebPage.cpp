#include "web/KVTWebPage.h"

#include "ui/KVTScriptBridge.h"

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
    if (isMainFrame && !KVTScriptBridge::isWebAddress(url)) {
        qCWarning(lcWeb) << "not opened (only http and https):" << url.toDisplayString(QUrl::RemoveUserInfo).left(200);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
