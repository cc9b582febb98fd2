#pragma once

#include <QObject>
#include <QPointer>

class KVTScriptBridge;
class QWebEnginePage;

// The object pages reach as "js2ios" through the web channel. It has one
// method, so nothing else of the app is exposed to page scripts; each
// message is judged by the bridge against the page's current address.
class KVTScriptHandler : public QObject
{
    Q_OBJECT
public:
    KVTScriptHandler(QWebEnginePage *page, KVTScriptBridge *bridge, QObject *parent = nullptr);

    Q_INVOKABLE void postMessage(const QString &text);

private:
    QPointer<QWebEnginePage> m_page;
    QPointer<KVTScriptBridge> m_bridge;
};
