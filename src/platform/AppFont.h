#pragma once

#include <QStringList>

// One typeface for every text of the app: the CJK family the set-up
// installs, which carries Latin letters and digits as well, so prices,
// mobile numbers and order numbers sit in the same face as the Chinese
// around them. Sizes stay with each text.
class AppFont
{
public:
    // In order of preference; the first one installed is used.
    static QStringList families();
    // Makes it the application font (the size is kept). Safe to call again.
    static void install();
};
