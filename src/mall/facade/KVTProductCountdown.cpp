#include "mall/facade/KVTProductCountdown.h"

#include "mall/facade/KVTCountdownClock.h"
#include "platform/StyledLabel.h"

#include <QScopeGuard>
#include <cmath>

namespace {
// The countdown that currently writes into a label.
const char *const kOwnerProperty = "kvtCountdownOwner";

qint64 serviceMilliseconds(const QString &text)
{
    bool ok = false;
    const qint64 whole = text.trimmed().toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? qint64(number) : 0;
}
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
        if (countdown->m_inTick)
            countdown->deleteLater();
        else
            delete countdown;
    });
}

void KVTProductCountdown::addTimer(const QString &currentTime, const QString &endTime)
{
    if (m_state != Absent)
        return;
    m_leftAtStartMs = serviceMilliseconds(endTime) - serviceMilliseconds(currentTime);
    m_startedAtMs = KVTCountdownClock::shared()->nowMs();
    startTicking();
    m_state = Running;
}

void KVTProductCountdown::startTicking()
{
    m_ticker = KVTCountdownClock::shared()->every(1000, [this] { getTimer(); });
}

void KVTProductCountdown::startTimes()
{
    if (m_state != Paused)
        return;
    m_state = Running;
    startTicking();
    getTimer();
}

void KVTProductCountdown::pauseTime()
{
    if (m_state != Running)
        return;
    m_ticker.reset();
    m_state = Paused;
}

void KVTProductCountdown::stopTime()
{
    if (m_state == Absent)
        return;
    m_ticker.reset();
    m_state = Absent;
}

void KVTProductCountdown::getTimer()
{
    if (m_state != Running)
        return;
    // Handlers of changed() may drop the last record that holds us.
    m_inTick = true;
    const auto done = qScopeGuard([this] { m_inTick = false; });

    // Whole ticks since the start: the text steps once a second however
    // late the timer fires.
    const qint64 ticks = (KVTCountdownClock::shared()->nowMs() - m_startedAtMs + 500) / 1000;
    const qint64 seconds = (m_leftAtStartMs - ticks * 1000) / 1000;
    if (seconds <= 0) {
        // Dropped later: this very ticker is running the tick.
        if (m_ticker)
            m_ticker.release()->deleteLater();
        m_state = Ended;
        show(0);
        return;
    }
    show(seconds);
}

void KVTProductCountdown::show(qint64 seconds)
{
    m_secondsShown = seconds;
    m_text = styledTextForSeconds(seconds);
    writeLabel();
    Q_EMIT changed();
}

QString KVTProductCountdown::textForSeconds(qint64 seconds)
{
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
    label->setProperty(kOwnerProperty, QVariant::fromValue(quintptr(this)));
    writeLabel();
}

bool KVTProductCountdown::ownsLabel() const
{
    return m_label && m_label->property(kOwnerProperty).value<quintptr>() == quintptr(this);
}

void KVTProductCountdown::releaseLabel()
{
    if (ownsLabel())
        m_label->setProperty(kOwnerProperty, QVariant());
    m_label = nullptr;
}

void KVTProductCountdown::writeLabel() const
{
    if (ownsLabel())
        m_label->setStyledText(m_text);
}
