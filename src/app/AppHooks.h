#pragma once

// The lower layers (request road, script bridge) reach screens only through
// hooks; this fills them with the app's screens. Installed once the
// application object exists, after every static initialiser has run.
class AppHooks
{
public:
    static void install();
};
