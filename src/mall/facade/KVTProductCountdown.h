#pragma once

#include "platform/StyledText.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class StyledLabel;

// The one-second countdown of a time-limited offer. The time left is the
// offer's end minus the service time given at start, less the ticks counted
// on a monotonic clock since then (KVTCountdownClock, which tests replace): a pause, a late timer or a changed device
// clock never makes it wrong. At zero it writes "0 时 0 分 0 秒" once and its
// timer stops.
//
// It writes into one label. A label belongs to one countdown at a time:
// handing it to another countdown takes it away from the first, so a reused
// row never shows another offer's time.
class KVTProductCountdown : public QObject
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
    // countdown exists; otherwise nothing. The first text comes with the
    // first tick, one second later.
    void addTimer(const QString &currentTime, const QString &endTime);
    // Resumes a paused countdown: a tick at once, then every second.
    void startTimes();
    // Suspends the ticks; the offer's end does not move.
    void pauseTime();
    // Ends the countdown for good; a later addTimer starts afresh.
    void stopTime();

    State state() const { return m_state; }
    // The text last written, empty before the first tick.
    const StyledText &styledText() const { return m_text; }
    QString text() const { return m_text.toPlainText(); }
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

Q_SIGNALS:
    // A new text has been written (also the final zero).
    void changed();

private:
    void startTicking();
    void getTimer();
    void show(qint64 seconds);
    void writeLabel() const;
    bool ownsLabel() const;
    void releaseLabel();

    bool m_inTick = false;
    State m_state = Absent;
    // Ticks while running; dropped when paused or stopped.
    std::unique_ptr<QObject> m_ticker;
    qint64 m_startedAtMs = 0;
    qint64 m_leftAtStartMs = 0;
    qint64 m_secondsShown = -1;
    StyledText m_text;
    QPointer<StyledLabel> m_label;
};
