#include "web/KVTWebPage.h"

#include "platform/WebViewScreen.h"

#include <QLoggingCategory>
#include <QWebEngineSettings>

namespace {
Q_LOGGING_CATEGORY(lcWeb, "kvt.web")
}

KVTWebPage::KVTWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // The engine itself would hand schemes it does not know to the desktop
    // after a click, from any frame; it must never do so.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

bool KVTWebPage::mayFollow(const QUrl &url, bool isMainFrame)
{
    if (WebViewScreen::isWebAddress(url))
        return true;
    // An empty or inline frame stays inside the page and reaches no one.
    return !isMainFrame && url.scheme() == QLatin1String("about")
        && (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
}

bool KVTWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!mayFollow(url, isMainFrame)) {
        // A page may try again and again; the log hears of it once.
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            if (isMainFrame)
                qCWarning(lcWeb) << "not opened (only http and https):" << WebViewScreen::addressForLog(url);
            else
                qCWarning(lcWeb) << "not opened (only http and https):" << WebViewScreen::addressForLog(url)
                                 << "in a frame";
        }
        return false;
    }
    if (isMainFrame)
        m_refusalLogged = false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
