#pragma once

#include <QUrl>

// The one test of what the app opens or fetches from the web: an http or
// https address with a host.
class WebAddress
{
public:
    static bool isWeb(const QUrl &url);
};
