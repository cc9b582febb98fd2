#pragma once

#include <QUrl>
#include <functional>

// Opens addresses outside the app: telephone links, web addresses, and the
// e-mail and SMS addresses of sharing.
// Any other scheme is refused and logged. Tests replace the handler so
// that nothing is dialled or opened.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &url)>;

    // False when refused or when the handler could not open it.
    static bool openURL(const QUrl &url);
    static bool isAllowed(const QUrl &url);
    // nullptr restores the desktop's own opener.
    static void setHandler(Handler handler);
};
