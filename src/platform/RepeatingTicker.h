#pragma once

#include <QObject>
#include <functional>

// A repeating tick on the main loop, behind a seam so tests drive time
// themselves instead of waiting on the wall clock.
class RepeatingTicker : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<RepeatingTicker *(QObject *parent)>;

    explicit RepeatingTicker(QObject *parent = nullptr);

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // A ticker from the installed factory, else one on a QTimer.
    static RepeatingTicker *create(QObject *parent);
    // Tests install their own; an empty factory restores the real one.
    static void setFactory(Factory factory);

Q_SIGNALS:
    void tick();
};
