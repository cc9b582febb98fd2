#include "web/KVTPlainWebView.h"

#include "platform/Storyboard.h"
#include "web/KVTWebPage.h"
#include "web/PhonePage.h"

#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
const Storyboard::Registration registration(QStringLiteral("Borrow"), QStringLiteral("webV"),
                                            [] { return new KVTPlainWebView; });
} // namespace

KVTPlainWebView::KVTPlainWebView(QObject *parent)
    : WebViewScreen(parent)
{
}

QWidget *KVTPlainWebView::loadView()
{
    m_webView = new QWebEngineView;
    m_webView->setObjectName(QStringLiteral("webV"));
    // The page refuses every address that is not http or https, in any of
    // its frames, links inside it included.
    m_webView->setPage(new KVTWebPage(QWebEngineProfile::defaultProfile(), m_webView));
    PhonePage::setUp(m_webView);
    return m_webView;
}

QUrl KVTPlainWebView::url() const
{
    return m_webView ? m_webView->url() : QUrl();
}

void KVTPlainWebView::load(const QUrl &url)
{
    view();
    m_webView->load(url);
}
