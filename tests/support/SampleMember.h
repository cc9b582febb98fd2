#pragma once

#include <QString>

class AppWindow;

// Logs a member in the way the app does: through the login screen, shown
// in window, against the configured service (the sample service's demo
// members). The screen tool and the screenshot test use it.
class SampleMember
{
public:
    // The sample service's demo members all share this password.
    static QString demoPassword();
    // True once the session holds the member's user id (within timeoutMs).
    // False at once when the login screen shows a toast (a refusal or a
    // network failure); refusal, when given, gets its text, and byScreen
    // tells whether the screen's own checks refused before asking anyone.
    static bool logIn(AppWindow &window, const QString &mobile, const QString &password = demoPassword(),
                      int timeoutMs = 5000, QString *refusal = nullptr, bool *byScreen = nullptr);
};
