#pragma once

class FakeService;

// The start of each test of the code screens: the fake service as the
// service base, tickers moved by hand, and every case logged out with no
// ticker left from the one before.
class CodeScreenSession
{
public:
    // False when the fake service does not listen.
    static bool start(FakeService &service);
    static void reset(FakeService &service);
};
