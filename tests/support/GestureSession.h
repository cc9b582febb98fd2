#pragma once

#include <QString>

class FakeService;
class GestureViewController;

// The start of each gesture-lock test: the fake service as the service
// base, delayed steps at once, and member uid() logged in anew.
class GestureSession
{
public:
    static const QString &uid();
    // False when the fake service does not listen.
    static bool start(FakeService &service);
    // No stored files or defaults; uid() logged in with the device token.
    static void reset(FakeService &service, const QString &device = QString());
    // uid()'s stored record: the mobile, the pattern's digest (none for an
    // empty pattern) and the lock on or off.
    static void storeMember(const QString &pattern, bool lockOn,
                            const QString &mobile = QStringLiteral("13800138000"));
    // Draws the pattern through the grid's dots, tags "1" to "9", and lets
    // the screen's answer play out.
    static void drawOn(GestureViewController *screen, const QString &tags);
};
