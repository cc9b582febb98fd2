#pragma once

class Screen;

// The one rule for member-only actions: without a logged-in member the
// action is not performed and the login screen is presented instead.
class LoginGate
{
public:
    // A member is logged in when the session's user id is neither missing,
    // null nor empty.
    static bool isLoggedIn();
    // True when a member is logged in. Otherwise presents the login screen
    // (fromMall) in a new navigation stack over `from` and answers false;
    // the caller's action is not repeated after a login.
    static bool passes(Screen *from);
    // The login screen (fromMall) in a new navigation container, presented
    // over from.
    static void presentLogin(Screen *from);
};
