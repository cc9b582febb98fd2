#pragma once

#include "platform/SharedTick.h"
#include "platform/StyledText.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class StyledLabel;

// The one-second countdown of a time-limited offer. The time left is the
// offer's end minus the service time given at start, less the whole seconds
// counted on a monotonic clock since then (KVTCountdownClock, which tests
// replace): a pause, a late tick or a changed device clock never makes it
// wrong. At zero it writes "0 时 0 分 0 秒" once and leaves the tick. Two
// service times that are not both times (JsonMapper::serviceTime) count as
// an offer that has ended.
//
// Running countdowns share the clock's one-second tick, so any number of
// them start and stop at the same cost each.
//
// It writes into one label. A label belongs to one countdown at a time:
// handing it to another countdown takes it away from the first, so a reused
// row never shows another offer's time.
class KVTProductCountdown : public QObject, private SharedTick::Member
{
    Q_OBJECT
public:
    enum State { Absent, Running, Paused, Ended };
    Q_ENUM(State)

    explicit KVTProductCountdown(QObject *parent = nullptr);
    ~KVTProductCountdown() override;

    // A countdown for sharing between copies of a record. Dropping the last
    // copy from inside a tick defers the deletion to the event loop.
    static std::shared_ptr<KVTProductCountdown> create();

    // Starts from the two service times (milliseconds as text) when no
    // countdown exists; otherwise nothing. The first text, a second less
    // than the start's, comes with the first shared tick at least half a
    // second after the start (one second later when it starts the tick).
    void addTimer(const QString &currentTime, const QString &endTime);
    // Resumes a paused countdown: a tick at once, then every second.
    void startTimes();
    // Suspends the ticks; the offer's end does not move.
    void pauseTime();
    // Ends the countdown for good; a later addTimer starts afresh.
    void stopTime();

    State state() const { return m_state; }
    // The text last written, empty before the first tick.
    const StyledText &styledText() const;
    QString text() const { return styledText().toPlainText(); }
    // The whole seconds last shown; -1 before the first tick.
    qint64 secondsShown() const { return m_secondsShown; }

    // The label this countdown writes into, or null when it has none or the
    // label has since been handed to another countdown.
    StyledLabel *label() const;
    // Takes the label (from whichever countdown had it) and shows this
    // countdown's text there at once (nothing yet: an empty label).
    void setLabel(StyledLabel *label);

    // "h 时 m 分 s 秒 " for whole seconds (hours not limited to 24).
    static QString textForSeconds(qint64 seconds);
    // The same text in six runs: numbers in RGB(245, 93, 118), units in
    // RGB(53, 53, 53), all 14 px.
    static StyledText styledTextForSeconds(qint64 seconds);

    // Milliseconds from the service time to the offer's end, both as the
    // service sent them; 0 when either is no time.
    static qint64 millisecondsLeft(const QString &currentTime, const QString &endTime);
    // Whole seconds left after elapsedMs on the monotonic clock, counted in
    // whole ticks (half a second rounds up); never below 0.
    static qint64 secondsLeft(qint64 leftAtStartMs, qint64 elapsedMs);

Q_SIGNALS:
    // A new text has been written (also the final zero).
    void changed();

private:
    void tick() override;
    void startTicking();
    void getTimer();
    qint64 elapsedMs() const;
    void show(qint64 seconds);
    void writeLabel() const;
    bool ownsLabel() const;
    void releaseLabel();

    bool m_inTick = false;
    // Whether a tick has counted since the start.
    bool m_ticked = false;
    State m_state = Absent;
    qint64 m_startedAtMs = 0;
    qint64 m_leftAtStartMs = 0;
    qint64 m_secondsShown = -1;
    // Built when asked for: a tick of a long list only counts.
    mutable StyledText m_text;
    mutable qint64 m_textSeconds = -1;
    QPointer<StyledLabel> m_label;
};
