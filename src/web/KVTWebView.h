#pragma once

#include "ui/KVTBaseViewController.h"

#include <QPointer>

class ImageButton;
class KVTScriptBridge;
class QWebEngineView;

// The web page screen ("Home"/"Web"): shows the page at urlString under the
// title the opener sets, with its own back button (back inside the page,
// then off the stack) and a close button once the page can go back. Pages
// reach the app through the "js2ios" bridge.
class KVTWebView : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString urlString READ urlString WRITE setUrlString)
public:
    explicit KVTWebView(QObject *parent = nullptr);
    ~KVTWebView() override;
    QString pageName() const override { return QStringLiteral("KVTWebView"); }

    QString urlString() const { return m_urlString; }
    void setUrlString(const QString &urlString) { m_urlString = urlString; }

    QWebEngineView *webView() const;
    KVTScriptBridge *bridge() const { return m_bridge; }

protected:
    void viewDidLoad() override;

private:
    void setUpBridge();
    void setUpBarButtons();
    void backTapped();
    void closeTapped();
    void pageLoaded();

    QString m_urlString;
    QPointer<QWebEngineView> m_webView;
    KVTScriptBridge *m_bridge = nullptr;
    QPointer<ImageButton> m_closeButton;
};
