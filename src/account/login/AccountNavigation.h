#pragma once

class Screen;

// How the account screens move on to the next screen.
class AccountNavigation
{
public:
    // Pushes next, animated, on from's navigation stack; without a stack
    // next goes, so nothing is left unowned.
    static void push(Screen *from, Screen *next);
};
