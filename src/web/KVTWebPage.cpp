#include "web/KVTWebPage.h"

#include "platform/WebAddress.h"
#include "platform/WebViewScreen.h"

#include <QLoggingCategory>
#include <QWebEngineSettings>

namespace {
Q_LOGGING_CATEGORY(lcWeb, "kvt.web")
}

KVTWebPage::KVTWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // The engine hands a scheme it does not know to the desktop only after
    // a click, and only when the navigation request below accepts it, for
    // a frame as for the page; pinned here so that no profile loosens it.
    // (Refusing them all in the engine would drop such a click unseen:
    // no request comes here and nothing could be logged.)
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
}

bool KVTWebPage::mayFollow(const QUrl &url, bool isMainFrame)
{
    if (WebAddress::isWeb(url))
        return true;
    // An empty or inline frame stays inside the page and reaches no one.
    return !isMainFrame && url.scheme() == QLatin1String("about")
        && (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
}

bool KVTWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!mayFollow(url, isMainFrame)) {
        refused(url);
        return false;
    }
    if (isMainFrame)
        m_refusalLogged = false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void KVTWebPage::refused(const QUrl &url)
{
    // A page may try again and again; the log hears of it once.
    if (m_refusalLogged)
        return;
    m_refusalLogged = true;
    qCWarning(lcWeb) << "not opened (only http and https):" << WebViewScreen::addressForLog(url);
}
