#pragma once

#include <QWebEnginePage>

// The page of the web views: its top-level document only ever comes from an
// http or https address; other schemes are refused and logged.
class KVTWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit KVTWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // The engine draws through a context shared with the application's,
    // which Qt makes at start-up only when asked for before the application
    // object exists (a GL context at every launch). A program that did not
    // ask gets it here, with the first web view, before the engine starts.
    static void ensureSharedGlContext();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
