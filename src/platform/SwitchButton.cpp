/*
 * Draws the switch by hand: a rounded track, green when on and white with a light grey border when
 * off, a white knob at the matching end, and a dotted ring for keyboard focus. The constructor
 * makes the button checkable, so a tap flips its state, and fixes its size to the hint.
 */
#include "platform/SwitchButton.h"

#include <QPainter>

SwitchButton::SwitchButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reachable by Tab; a tap leaves focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // Fixed at the 51 by 31 hint, so layouts never stretch the track and the knob sums below hold.
    setFixedSize(sizeHint());
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset one pixel so the outer focus ring has room: 51 by 31 gives a 49 by 29 track, radius
    // 14.5.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    p.setPen(isChecked() ? Qt::NoPen : QPen(QColor(0xe5, 0xe5, 0xe5), 1));
    p.setBrush(isChecked() ? QColor(0x4c, 0xd9, 0x64) : QColor(Qt::white));
    p.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    // The knob is 27 across for that track, sitting 1 pixel from its end: x is 50 - 27 - 1 = 22
    // when on, 2 when off.
    const qreal x = isChecked() ? track.right() - knob - 1 : track.left() + 1;
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    // The ring marks focus that came from the keyboard only.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(QColor(0x22, 0xb2, 0xf6), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
}
