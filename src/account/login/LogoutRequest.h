#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The logout on the service followed by the device's token fetch, as the
// unlock screen's switch to the password login and the account page run it.
class LogoutRequest
{
public:
    struct Handlers
    {
        // The service refused with this message.
        std::function<void(const QString &message)> refused;
        // The service logged the member out; the token fetch starts next.
        std::function<void()> loggedOut;
        // The token fetch answered (the token is stored by then) or failed.
        std::function<void()> fetched;
        std::function<void()> fetchFailed;
        // The logout itself did not get through.
        std::function<void()> failed;
    };

    // Posts "logout" for uid. The token fetch belongs to the device and runs
    // whatever becomes of screen; the handlers run only while screen lives.
    static void post(const QString &uid, QObject *screen, Handlers handlers);
};
