#pragma once

#include <QString>

class FakeService;
class QWidget;
class Screen;

// A form the screen must refuse before anything is sent.
class LocalRefusal
{
public:
    // Taps submit on screen: its toast must read toast, and once whatever
    // the app sent is answered no request for path may have reached the
    // service. Failures are reported to the running test.
    static void check(FakeService &service, Screen *screen, QWidget *submit, const QString &toast, const QString &path);
};
