#pragma once

#include "platform/WebViewScreen.h"

#include <QList>

// Takes the borrow tab's web view pair in screen tests so the web engine
// stays out of them: remembers what it was asked to load.
class StandInWebView : public WebViewScreen
{
    Q_OBJECT
public:
    using WebViewScreen::WebViewScreen;

    QUrl url() const override { return m_loads.isEmpty() ? QUrl() : m_loads.last(); }
    const QList<QUrl> &loads() const { return m_loads; }

    // Registers the stand-in unless a screen already holds the pair.
    static void registerUnlessTaken();

protected:
    void load(const QUrl &url) override { m_loads << url; }

private:
    QList<QUrl> m_loads;
};
