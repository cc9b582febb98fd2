#pragma once

#include <QString>

class FakeService;
class QWidget;
class Screen;

// A form the screen must refuse before anything is sent.
class LocalRefusal
{
public:
    // Taps submit on screen: its toast must read toast, and once queued work
    // has run no request for path may have gone out. Failures are reported
    // to the running test.
    static void check(FakeService &service, Screen *screen, QWidget *submit, const QString &toast, const QString &path);
};
