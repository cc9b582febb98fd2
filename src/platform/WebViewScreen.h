#pragma once

#include "platform/Screen.h"

#include <QUrl>

// The platform's plain web view, as a screen a page can be embedded with
// (addChildScreen, then place view()). The engine behind it lives in a
// module loaded with the first one made, so whoever embeds it makes it late.
// Only http and https pages are opened, also by links inside the page and
// inside its frames; any other address keeps the page shown, never reaches
// the desktop, and is logged without its query.
class WebViewScreen : public Screen
{
    Q_OBJECT
public:
    using Screen::Screen;

    // Opens url, or keeps the page when it is not http or https. True when
    // the page was asked for.
    bool loadUrl(const QUrl &url);
    // The address of the page shown or on its way; empty before any.
    virtual QUrl url() const = 0;

    // What the log may say about an address: no user, query or fragment,
    // cut short.
    static QString addressForLog(const QUrl &url);

protected:
    // Asks the engine for url (already checked).
    virtual void load(const QUrl &url) = 0;
};
