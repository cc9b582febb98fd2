#pragma once

#include "platform/WebViewScreen.h"

#include <QPointer>
#include <QWebEngineView>


// The borrow tab's web view ("Borrow"/"webV"): a page without the script
// bridge, made inside the screen that embeds it.
class KVTPlainWebView : public WebViewScreen
{
    Q_OBJECT
public:
    explicit KVTPlainWebView(QObject *parent = nullptr);

    QUrl url() const override;
    QWebEngineView *webView() const { return m_webView; }

protected:
    QWidget *loadView() override;
    void load(const QUrl &url) override;

private:
    QPointer<QWebEngineView> m_webView;
};
