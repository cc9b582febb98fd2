#pragma once

#include <QWebEnginePage>

// The page of the web views. Every frame of it, the top-level document and
// any frame inside, only ever follows http and https addresses: other
// schemes (tel:, mailto:, custom ones) are refused, never handed to the
// desktop, and the first refusal of each page is logged.
class KVTWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit KVTWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Whether a frame of the page may go to url.
    static bool mayFollow(const QUrl &url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void refused(const QUrl &url);

    bool m_refusalLogged = false;
};
