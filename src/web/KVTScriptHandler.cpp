/*
 * Forwards the relay's calls to the bridge, adding the page's current address to each message.
 */
#include "web/KVTScriptHandler.h"

#include "ui/KVTScriptBridge.h"

#include <QWebEnginePage>

KVTScriptHandler::KVTScriptHandler(QWebEnginePage *page, KVTScriptBridge *bridge, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_bridge(bridge)
{
}

void KVTScriptHandler::postMessage(const QString &text)
{
    // Both are guarded pointers, so once the page or bridge is destroyed, messages are dropped.
    if (m_page && m_bridge)
        m_bridge->handleMessage(text, m_page->url());
}

void KVTScriptHandler::documentStarted()
{
    if (m_bridge)
        m_bridge->documentStarted();
}
