/*
 * Runs an offer's countdown. addTimer turns two service times into milliseconds left and records
 * the start on the monotonic clock. The shared one-second tick then calls tick(), which derives
 * the whole seconds left from elapsed time and writes text only when that number changes. The
 * state moves from Absent to Running, between Running and Paused, and on to Ended; stopTime
 * returns it to Absent. A dynamic property on the label holds the owning countdown's address, and
 * only that countdown writes to it.
 */
#include "mall/facade/KVTProductCountdown.h"

#include "mall/facade/KVTCountdownClock.h"
#include "platform/StyledLabel.h"
#include "service/JsonMapper.h"

#include <QScopeGuard>
#include <QtNumeric>

namespace {
// The countdown that currently writes into a label.
const char *const kOwnerProperty = "kvtCountdownOwner";
} // namespace

KVTProductCountdown::KVTProductCountdown(QObject *parent)
    : QObject(parent)
{
}

KVTProductCountdown::~KVTProductCountdown()
{
    releaseLabel();
}

std::shared_ptr<KVTProductCountdown> KVTProductCountdown::create()
{
    return std::shared_ptr<KVTProductCountdown>(new KVTProductCountdown, [](KVTProductCountdown *countdown) {
        // When the last reference drops inside a changed() handler, an immediate delete would free
        // the object under the running getTimer; stopping it and deferring the delete to the event
        // loop avoids that.
        if (countdown->m_inTick) {
            countdown->stopTime();
            countdown->deleteLater();
        }
        else
            delete countdown;
    });
}

void KVTProductCountdown::addTimer(const QString &currentTime, const QString &endTime)
{
    if (m_state != Absent)
        return;
    // Service times that don't parse give 0, and the first tick then ends the countdown.
    m_leftAtStartMs = millisecondsLeft(currentTime, endTime);
    m_ticked = false;
    m_startedAtMs = KVTCountdownClock::shared()->nowMs();
    startTicking();
    m_state = Running;
}

qint64 KVTProductCountdown::millisecondsLeft(const QString &currentTime, const QString &endTime)
{
    const std::optional<qint64> now = JsonMapper::serviceTime(currentTime);
    const std::optional<qint64> end = JsonMapper::serviceTime(endTime);
    // Both lie within a few centuries of the epoch: no overflow.
    return now && end ? *end - *now : 0;
}

qint64 KVTProductCountdown::secondsLeft(qint64 leftAtStartMs, qint64 elapsedMs)
{
    if (leftAtStartMs <= 0)
        return 0;
    // A clock that went back counts as no time passed.
    const qint64 ticks = elapsedMs <= 0 ? 0 : elapsedMs / 1000 + (elapsedMs % 1000 >= 500 ? 1 : 0);
    const qint64 seconds = leftAtStartMs / 1000;
    return ticks >= seconds ? 0 : seconds - ticks;
}

void KVTProductCountdown::tick()
{
    // The first text comes with the first whole second: a countdown that
    // joined the shared tick late in its second waits for the next one.
    if (!m_ticked && m_leftAtStartMs > 0 && elapsedMs() < 500)
        return;
    // A countdown that started at 0 or less gets past the guard at once and ends on its first
    // tick.
    getTimer();
}

qint64 KVTProductCountdown::elapsedMs() const
{
    qint64 elapsed = 0;
    // An installed clock whose value lies far below the start could overflow the subtraction; that
    // case counts as no time passed.
    if (qSubOverflow(KVTCountdownClock::shared()->nowMs(), m_startedAtMs, &elapsed))
        return 0;
    return elapsed;
}

void KVTProductCountdown::startTicking()
{
    KVTCountdownClock::shared()->secondTick()->join(this);
}

void KVTProductCountdown::startTimes()
{
    if (m_state != Paused)
        return;
    m_state = Running;
    // Rejoining first and then showing the current value puts the resumed text up at once, without
    // waiting a second.
    startTicking();
    getTimer();
}

void KVTProductCountdown::pauseTime()
{
    if (m_state != Running)
        return;
    leaveTick();
    m_state = Paused;
}

void KVTProductCountdown::stopTime()
{
    if (m_state == Absent)
        return;
    leaveTick();
    m_state = Absent;
}

void KVTProductCountdown::getTimer()
{
    if (m_state != Running)
        return;
    // Handlers of changed() may drop the last record that holds us.
    m_inTick = true;
    // The guard clears m_inTick on every return, including the early end below.
    const auto done = qScopeGuard([this] { m_inTick = false; });

    m_ticked = true;
    const qint64 seconds = secondsLeft(m_leftAtStartMs, elapsedMs());
    if (seconds == 0) {
        // Leaving the tick and setting Ended before show() means changed() handlers already see
        // the countdown as ended.
        leaveTick();
        m_state = Ended;
        show(0);
        return;
    }
    // Writing only on a change keeps ticks that fall within the same second from rewriting the
    // label.
    if (seconds != m_secondsShown)
        show(seconds);
}

void KVTProductCountdown::show(qint64 seconds)
{
    m_secondsShown = seconds;
    writeLabel();
    Q_EMIT changed();
}

QString KVTProductCountdown::textForSeconds(qint64 seconds)
{
    // E.g. 3725 seconds gives "1 时 2 分 5 秒 ".
    return QStringLiteral("%1 时 %2 分 %3 秒 ").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

StyledText KVTProductCountdown::styledTextForSeconds(qint64 seconds)
{
    static const QColor number(245, 93, 118);
    static const QColor unit(53, 53, 53);
    constexpr int size = 14;
    StyledText text;
    text.append(QString::number(seconds / 3600), number, size)
        .append(QStringLiteral(" 时 "), unit, size)
        .append(QString::number(seconds % 3600 / 60), number, size)
        .append(QStringLiteral(" 分 "), unit, size)
        .append(QString::number(seconds % 60), number, size)
        .append(QStringLiteral(" 秒 "), unit, size);
    return text;
}

StyledLabel *KVTProductCountdown::label() const
{
    return ownsLabel() ? m_label.data() : nullptr;
}

void KVTProductCountdown::setLabel(StyledLabel *label)
{
    if (m_label != label)
        releaseLabel();
    m_label = label;
    if (!label)
        return;
    // The address marks the owner; a countdown that takes the label later overwrites it, so the
    // first one's ownsLabel turns false.
    label->setProperty(kOwnerProperty, QVariant::fromValue(quintptr(this)));
    writeLabel();
}

bool KVTProductCountdown::ownsLabel() const
{
    return m_label && m_label->property(kOwnerProperty).value<quintptr>() == quintptr(this);
}

void KVTProductCountdown::releaseLabel()
{
    // The mark is cleared only while it is still ours, so releasing never strips a newer owner's
    // claim.
    if (ownsLabel())
        m_label->setProperty(kOwnerProperty, QVariant());
    m_label = nullptr;
}

void KVTProductCountdown::writeLabel() const
{
    if (ownsLabel())
        m_label->setStyledText(styledText());
}

const StyledText &KVTProductCountdown::styledText() const
{
    // The text is rebuilt only when the shown seconds change; a negative value, before the first
    // tick, gives empty text.
    if (m_textSeconds != m_secondsShown) {
        m_text = m_secondsShown < 0 ? StyledText() : styledTextForSeconds(m_secondsShown);
        m_textSeconds = m_secondsShown;
    }
    return m_text;
}
