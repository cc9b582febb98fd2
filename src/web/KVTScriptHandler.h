#pragma once

#include <QObject>
#include <QPointer>

class KVTScriptBridge;
class QWebEnginePage;

// The object the bridge's relay reaches as "js2ios" through the web channel,
// in a world of its own: page scripts reach only postMessage, through the
// relay, and nothing else of the app. Each message is judged by the bridge
// against the page's current address.
class KVTScriptHandler : public QObject
{
    Q_OBJECT
public:
    KVTScriptHandler(QWebEnginePage *page, KVTScriptBridge *bridge, QObject *parent = nullptr);

    Q_INVOKABLE void postMessage(const QString &text);
    // The relay of a new document is up (once per document that loads).
    Q_INVOKABLE void documentStarted();

private:
    QPointer<QWebEnginePage> m_page;
    QPointer<KVTScriptBridge> m_bridge;
};
