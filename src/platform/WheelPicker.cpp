/*
 * Draws one or more wheels side by side, each a column of rows whose count and titles come from
 * callbacks. Each wheel keeps a selected row and an offset in pixels. The offset is how far its
 * rows are drawn from where the selection puts them, and a QVariantAnimation eases it back to 0. A
 * drag moves the offset. On release, the offset plus any flick carry picks a target row, and
 * turnByMember animates to it and emits rowSelected when the selection changed. Key presses and
 * the mouse wheel go through the same turnByMember path.
 */
#include "platform/WheelPicker.h"

#include "platform/TapGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Length of a plain snap, and the shortest a spin may take.
constexpr int kSnapMs = 200;
// A release faster than this spins the wheel on; slower ones just snap.
constexpr qreal kFlickSpeed = 400;
// Release speeds are held within plus or minus this many pixels per second.
constexpr qreal kMaxSpeed = 4000;
// How far a spin carries: the speed times this many seconds.
constexpr qreal kCarrySeconds = 0.4;
// The longest a spin may take, however far it carries.
constexpr int kMaxSpinMs = 2500;
// The finger's speed is read over its moves in this last stretch.
constexpr qint64 kSpeedWindowMs = 100;
} // namespace

WheelPicker::WheelPicker(QWidget *parent)
    : QWidget(parent)
{
    // Reachable by Tab; turning a wheel by hand takes no focus.
    setFocusPolicy(Qt::TabFocus);
    // Titles use this copy; setTitleFont replaces it.
    m_font = font();
    m_font.setPixelSize(15);
    // TapGuard then leaves this widget's releases as they are and starts no page scroll on it.
    TapGuard::setOwnsDrag(this, Qt::Horizontal | Qt::Vertical);
    // Timestamps for the finger track, which is used to read a release speed.
    m_clock.start();
}

void WheelPicker::setSource(int wheelCount, RowCount rowCount, Title title)
{
    // The old wheels' animations are deleted before the list that holds them is replaced.
    for (Wheel &w : m_wheels)
        delete w.animation;
    // A negative count gives no wheels.
    m_wheels = QList<Wheel>(std::max(0, wheelCount));
    m_rowCount = std::move(rowCount);
    m_title = std::move(title);
    // Keys go to the first wheel of the new source.
    m_focus = 0;
    reloadAllWheels();
}

void WheelPicker::setColumn(int wheel, const Column &column)
{
    if (wheel < 0 || wheel >= m_wheels.size())
        return;
    m_wheels[wheel].column = column;
    m_wheels[wheel].hasColumn = true;
    update();
}

void WheelPicker::setTitleFont(const QFont &font)
{
    m_font = font;
    update();
}

int WheelPicker::rowCount(int wheel) const
{
    return wheel >= 0 && wheel < m_wheels.size() ? m_wheels[wheel].rows : 0;
}

int WheelPicker::selectedRow(int wheel) const
{
    return wheel >= 0 && wheel < m_wheels.size() ? m_wheels[wheel].selected : -1;
}

QString WheelPicker::titleAt(int wheel, int row) const
{
    if (!m_title || row < 0 || row >= rowCount(wheel))
        return {};
    return m_title(wheel, row);
}

void WheelPicker::reloadWheel(int wheel)
{
    if (wheel < 0 || wheel >= m_wheels.size())
        return;
    Wheel &w = m_wheels[wheel];
    // With no row-count callback, a wheel has no rows; negative counts read as 0.
    w.rows = m_rowCount ? std::max(0, m_rowCount(wheel)) : 0;
    // The selection stays in range; if rows shrink from 10 to 3 while row 7 is selected, the
    // selection becomes 2.
    w.selected = std::clamp(w.selected, 0, std::max(0, w.rows - 1));
    update();
}

void WheelPicker::reloadAllWheels()
{
    for (int i = 0; i < m_wheels.size(); ++i)
        reloadWheel(i);
}

bool WheelPicker::isSettled(int wheel) const
{
    if (wheel < 0 || wheel >= m_wheels.size())
        return true;
    const Wheel &w = m_wheels[wheel];
    const bool animating = w.animation && w.animation->state() == QAbstractAnimation::Running;
    // Settled means not being dragged, not animating, and at rest on its row.
    return m_dragWheel != wheel && !animating && qFuzzyIsNull(w.offset);
}

void WheelPicker::selectRow(int wheel, int row, bool animated)
{
    if (wheel < 0 || wheel >= m_wheels.size())
        return;
    // The turn starts from the current offset, so a wheel that is mid-spin carries on from where
    // it is drawn.
    turnTo(wheel, row, animated, m_wheels[wheel].offset, kSnapMs);
}

void WheelPicker::turnTo(int wheel, int row, bool animated, qreal fromOffset, int durationMs)
{
    Wheel &w = m_wheels[wheel];
    row = std::clamp(row, 0, std::max(0, w.rows - 1));
    // This start offset keeps the rows where they are drawn when the selection jumps. Turning from
    // row 2 to row 5 at offset 0 gives 3 * kRowHeight, and the rows then slide three rows up as
    // the offset eases to 0.
    const qreal start = fromOffset + qreal(row - w.selected) * kRowHeight;
    w.selected = row;
    if (w.animation)
        w.animation->stop();
    // Nothing to travel, or no animation asked for: the wheel lands at once.
    if (!animated || qFuzzyIsNull(start)) {
        w.offset = 0;
        update();
        return;
    }
    // One animation per wheel, made on first use and reused after that.
    if (!w.animation) {
        w.animation = new QVariantAnimation(this);
        w.animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(w.animation, &QVariantAnimation::valueChanged, this, [this, wheel](const QVariant &value) {
            // The lambda holds an index, and the list may have fewer wheels by the time a value
            // arrives.
            if (wheel < m_wheels.size()) {
                m_wheels[wheel].offset = value.toReal();
                update();
            }
        });
    }
    w.offset = start;
    w.animation->setDuration(durationMs);
    w.animation->setStartValue(start);
    w.animation->setEndValue(qreal(0));
    w.animation->start();
    update();
}

void WheelPicker::turnByMember(int wheel, int row, qreal fromOffset, qreal speed)
{
    Wheel &w = m_wheels[wheel];
    const int before = w.selected;
    int durationMs = kSnapMs;
    if (!qFuzzyIsNull(speed)) {
        // The eased curve leaves at three times its mean speed: the spin
        // starts at the finger's speed.
        const int to = std::clamp(row, 0, std::max(0, w.rows - 1));
        const qreal distance = std::abs(fromOffset + qreal(to - w.selected) * kRowHeight);
        // For example, 120 px at 1200 px/s gives 3000 * 120 / 1200 = 300 ms, with a mean speed of
        // 400 px/s. The result is held between 200 and 2500 ms.
        durationMs = std::clamp(int(3000 * distance / std::abs(speed)), kSnapMs, kMaxSpinMs);
    }
    turnTo(wheel, row, true, fromOffset, durationMs);
    // A turn that ends on the same row, including a target clamped back to it, emits nothing.
    if (m_wheels[wheel].selected != before)
        Q_EMIT rowSelected(wheel, m_wheels[wheel].selected);
}

WheelPicker::Column WheelPicker::columnOf(int wheel) const
{
    const Wheel &w = m_wheels[wheel];
    if (w.hasColumn)
        return w.column;
    // Without a set column, the width is split evenly. With 320 px and 3 wheels, columns are 106
    // px wide at x = 0, 106 and 212, and the last 2 px belong to no wheel.
    const int each = m_wheels.isEmpty() ? width() : width() / int(m_wheels.size());
    return {each * wheel, each, Qt::AlignCenter};
}

int WheelPicker::wheelAt(int x) const
{
    for (int i = 0; i < m_wheels.size(); ++i) {
        const Column c = columnOf(i);
        if (x >= c.x && x < c.x + c.width)
            return i;
    }
    // -1 means the point lies in no column.
    return -1;
}

void WheelPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int mid = height() / 2;
    // The band of the selected rows.
    p.setPen(QColor(210, 210, 210));
    p.drawLine(0, mid - kRowHeight / 2, width(), mid - kRowHeight / 2);
    p.drawLine(0, mid + kRowHeight / 2, width(), mid + kRowHeight / 2);
    p.setFont(m_font);
    for (int i = 0; i < m_wheels.size(); ++i) {
        const Wheel &w = m_wheels[i];
        const Column c = columnOf(i);
        p.save();
        p.setClipRect(QRect(c.x, 0, c.width, height()));
        // The rows that fill half the height, plus two for rows that are partly visible.
        const int reach = height() / kRowHeight / 2 + 2;
        // Whole rows the offset has moved, so the drawn range follows the wheel while it is off
        // its selection.
        const int shift = int(w.offset / kRowHeight);
        for (int r = w.selected - shift - reach; r <= w.selected - shift + reach; ++r) {
            if (r < 0 || r >= w.rows)
                continue;
            const qreal y = mid - kRowHeight / 2.0 + (r - w.selected) * kRowHeight + w.offset;
            // Distance is 0 at the middle and 1 at the top or bottom edge. Alpha is 1 - 0.7 *
            // distance, held at 0.15 or more, so an edge row is drawn at 0.3.
            const qreal distance = std::abs(y + kRowHeight / 2.0 - mid) / (height() / 2.0);
            QColor color(51, 51, 51);
            color.setAlphaF(std::clamp(1.0 - distance * 0.7, 0.15, 1.0));
            p.setPen(color);
            p.drawText(QRectF(c.x, y, c.width, kRowHeight), int(c.alignment | Qt::AlignVCenter), m_title(i, r));
        }
        p.restore();
        // The underline marks the keyboard's wheel only when focus last changed by keyboard in
        // that window.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) && i == m_focus) {
            p.setPen(QColor(85, 162, 255));
            p.drawLine(c.x + 4, mid + kRowHeight / 2 - 1, c.x + c.width - 4, mid + kRowHeight / 2 - 1);
        }
    }
}

// Pixels per second over the last stretch of the drag, positive when the finger moves down.
qreal WheelPicker::releaseSpeed(qint64 now, int y) const
{
    // The oldest position within the window (or the last before it, when
    // the finger stood still): a finger held still at the end reads as 0.
    auto from = m_track.cbegin();
    for (auto it = m_track.cbegin(); it != m_track.cend(); ++it) {
        if (it->first >= now - kSpeedWindowMs) {
            from = it;
            break;
        }
        from = it;
    }
    // This is only reached when the track is empty.
    if (from == m_track.cend())
        return 0;
    // Events that come all at once still read as a quick move.
    const qint64 elapsed = std::max<qint64>(now - from->first, 10);
    const qreal speed = qreal(y - from->second) * 1000 / qreal(elapsed);
    return std::clamp(speed, -kMaxSpeed, kMaxSpeed);
}

void WheelPicker::mousePressEvent(QMouseEvent *event)
{
    // A press outside every column leaves m_dragWheel at -1, and the move and release that follow
    // are ignored.
    m_dragWheel = wheelAt(event->position().toPoint().x());
    if (m_dragWheel < 0)
        return;
    // The pressed wheel is also the one the keys then turn.
    m_focus = m_dragWheel;
    Wheel &w = m_wheels[m_dragWheel];
    // A press on a spinning wheel stops it where it is.
    m_pressStoppedSpin = w.animation && w.animation->state() == QAbstractAnimation::Running;
    if (w.animation)
        w.animation->stop();
    m_dragStartY = event->position().toPoint().y();
    // The drag continues from the offset the wheel was stopped at.
    m_dragBase = w.offset;
    m_track = {{m_clock.elapsed(), m_dragStartY}};
    update();
}

void WheelPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragWheel < 0)
        return;
    const int y = event->position().toPoint().y();
    const qint64 now = m_clock.elapsed();
    m_track.append({now, y});
    // Enough to read a speed over the window from.
    while (m_track.size() > 2 && m_track.at(1).first < now - kSpeedWindowMs)
        m_track.removeFirst();
    // The offset follows the finger one to one.
    m_wheels[m_dragWheel].offset = m_dragBase + (y - m_dragStartY);
    update();
}

void WheelPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragWheel < 0)
        return;
    const int wheel = m_dragWheel;
    // Cleared first, so isSettled no longer counts this wheel as dragged.
    m_dragWheel = -1;
    Wheel &w = m_wheels[wheel];
    const int y = event->position().toPoint().y();
    const int moved = y - m_dragStartY;
    int target = w.selected;
    qreal speed = 0;
    // Under 4 px of travel is a tap, unless the press only stopped a spin; such a press falls
    // through and snaps to the nearest row.
    if (std::abs(moved) < 4 && !m_pressStoppedSpin) {
        // A tap on a row above or below the middle turns to that row.
        const int mid = height() / 2;
        // The row under the finger: a release 1.5 row heights below the band's top edge gives
        // floor(1.5) = 1, so the row after the selection.
        target = w.selected + int(std::floor((y - (mid - kRowHeight / 2.0)) / kRowHeight));
    } else {
        qreal carried = w.offset;
        // A press that only stopped a spin keeps speed 0.
        if (std::abs(moved) >= 4)
            speed = releaseSpeed(m_clock.elapsed(), y);
        // Slower releases carry nothing, and a speed of 0 makes the turn last kSnapMs.
        if (std::abs(speed) >= kFlickSpeed)
            carried += speed * kCarrySeconds;
        else
            speed = 0;
        // An offset of -2.6 rows rounds to -3, so the target is three rows on; a flick at -1000
        // px/s first adds -400 px of carry.
        target = w.selected - int(std::lround(carried / kRowHeight));
    }
    m_track.clear();
    // turnByMember clamps the target into the wheel's rows.
    turnByMember(wheel, target, w.offset, speed);
}

void WheelPicker::wheelEvent(QWheelEvent *event)
{
    const int wheel = wheelAt(event->position().toPoint().x());
    // One notch is 120; smaller deltas, such as those of a touchpad, give 0 and are ignored.
    const int notches = event->angleDelta().y() / 120;
    if (wheel < 0 || notches == 0) {
        event->ignore();
        return;
    }
    m_focus = wheel;
    // Turning the wheel away from oneself brings the later rows.
    turnByMember(wheel, m_wheels[wheel].selected - notches, m_wheels[wheel].offset);
    event->accept();
}

void WheelPicker::keyPressEvent(QKeyEvent *event)
{
    // With no wheels, every key is left to QWidget.
    if (m_wheels.isEmpty())
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
        // Up and Down turn the focused wheel one row; at either end the clamp keeps the row and
        // nothing is emitted.
        turnByMember(m_focus, m_wheels[m_focus].selected - 1, m_wheels[m_focus].offset);
        break;
    case Qt::Key_Down:
        turnByMember(m_focus, m_wheels[m_focus].selected + 1, m_wheels[m_focus].offset);
        break;
    case Qt::Key_Left:
        // Left and Right move the keyboard's wheel and stop at the ends; update() repaints the
        // underline.
        m_focus = std::max(0, m_focus - 1);
        update();
        break;
    case Qt::Key_Right:
        m_focus = std::min(int(m_wheels.size()) - 1, m_focus + 1);
        update();
        break;
    default:
        // Keys not handled here are left to QWidget.
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}
