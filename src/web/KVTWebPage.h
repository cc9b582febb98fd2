#pragma once

#include <QWebEnginePage>

// The page of the web views: its top-level document only ever comes from an
// http or https address; other schemes are refused and logged.
class KVTWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit KVTWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
