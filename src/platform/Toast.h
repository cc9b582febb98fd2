#pragma once

#include <QString>
#include <functional>

class QWidget;

// Short messages laid over a view. Toasts on one view are lined up: the
// next shows when the one before is gone.
class Toast
{
public:
    enum class Position { Center, Bottom };
    static constexpr int kDefaultDuration = 2000;

    // `gone` runs when this toast has left the screen (never when the view
    // went away first).
    static void show(QWidget *view, const QString &text, Position position = Position::Center,
                     int durationMs = kDefaultDuration, std::function<void()> gone = {});

    // For tests: the toast on screen on the view (empty when none) and how
    // many wait behind it.
    static QString currentText(QWidget *view);
    static int pendingCount(QWidget *view);
};
