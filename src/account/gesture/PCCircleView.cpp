/*
 * Follows one pointer from press to release. touchesBegan clears the last drawing and selects the
 * circle under the start point. touchesMoved adds each newly entered circle plus any circle
 * skipped over on the way. touchesEnded turns the selected tags into a digit string and checks it.
 * In Setting mode, the first valid drawing is stored as a digest under gestureOneSaveKey and a
 * second is compared with it, with a match saved into the user's settings. In Login or Verify
 * mode, the drawing is compared with the saved gesture password. m_circleSet keeps the selection
 * order and drives both the digits and the drawn line.
 */
#include "account/gesture/PCCircleView.h"

#include "account/gesture/GesturePatternDigest.h"
#include "account/gesture/PCCircle.h"
#include "account/gesture/PCCircleViewConst.h"
#include "platform/DelayedStep.h"
#include "platform/MainScreen.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTouchEvent>

namespace {
// Each call fetches the settings for the current uid. The returned owning object is dropped at the
// end of the caller's expression unless it is kept.
std::unique_ptr<KVTSetting> currentSetting()
{
    return KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
}
} // namespace

PCCircleView::PCCircleView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lockView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    lockViewPrepare();
}

void PCCircleView::lockViewPrepare()
{
    // Makes a square 60 pixels narrower than the screen, centred horizontally with its centre at
    // three fifths of the height. For a 375x667 screen: side 315, x = 187 - 157 = 30, y = 400 -
    // 157 = 243.
    const int side = MainScreen::width() - 60;
    setGeometry(MainScreen::width() / 2 - side / 2, MainScreen::height() * 3 / 5 - side / 2, side, side);
    m_clip = true;
    // Tags are not given here; layoutCircles assigns them.
    for (int i = 0; i < 9; ++i) {
        auto *circle = new PCCircle(this);
        circle->setType(PCCircle::Gesture);
        m_circles.append(circle);
    }
    layoutCircles();
}

void PCCircleView::readTraceSwitch()
{
    m_traceShown = currentSetting()->isHiddenLocus();
}

void PCCircleView::resizeEvent(QResizeEvent *)
{
    layoutCircles();
}

void PCCircleView::layoutCircles()
{
    const qreal w = width();
    // Worked example: width 315 gives margin (315 - 180)/3 = 45. Columns start at 22.5, 127.5 and
    // 232.5, which qRound turns into 23, 128 and 233.
    const qreal margin = (w - 3 * kCircleSide) / 3.0;
    // The switch is read first, so each circle's trace images match the current setting.
    // setTraceImages also hides the images.
    readTraceSwitch();
    for (int i = 0; i < m_circles.size(); ++i) {
        PCCircle *circle = m_circles.at(i);
        circle->setTag(i + 1);
        const qreal x = margin / 2 + (i % 3) * (kCircleSide + margin);
        const qreal y = margin / 2 + (i / 3) * (kCircleSide + margin);
        circle->setGeometry(qRound(x), qRound(y), kCircleSide, kCircleSide);
        circle->setTraceImages(m_traceShown);
    }
}

// Digits follow the selection order: circles 1, 2, 3 and 6 give "1236". An empty set gives an
// empty string, which touchesEnded treats as no drawing.
QString PCCircleView::gesture() const
{
    QString digits;
    for (const PCCircle *circle : m_circleSet)
        digits += QString::number(circle->tag());
    return digits;
}

// Tests against each circle's rectangular geometry, not its ellipse, so the corners around a
// circle count as hits. Returns nullptr in the gaps.
PCCircle *PCCircleView::circleAt(const QPointF &point) const
{
    for (PCCircle *circle : m_circles) {
        if (QRectF(circle->geometry()).contains(point))
            return circle;
    }
    return nullptr;
}

void PCCircleView::touchesBegan(const QPointF &point)
{
    // Clears any drawing still on screen, such as one held red while its delayed reset is pending.
    gestureEndResetMembers();
    // Read once per drawing, not on every paint.
    readTraceSwitch();
    // A null point tells paintEvent there is no free end yet, so no line is drawn to the finger
    // until it moves.
    m_currentPoint = QPointF(0, 0);
    // Only a circle under the start point is selected. A start in the gaps leaves the set empty
    // until the finger enters a circle.
    for (PCCircle *circle : m_circles) {
        if (QRectF(circle->geometry()).contains(point) && !m_circleSet.contains(circle)) {
            circle->setState(PCCircle::Selected);
            m_circleSet.append(circle);
        }
    }
    if (!m_circleSet.isEmpty())
        m_circleSet.last()->setState(PCCircle::LastSelected);
    update();
}

void PCCircleView::touchesMoved(const QPointF &point)
{
    m_currentPoint = point;
    PCCircle *hit = circleAt(point);
    // A circle already in the set is passed over, so each digit appears at most once in the
    // gesture.
    if (hit && !m_circleSet.contains(hit)) {
        m_circleSet.append(hit);
        calAngleAndconnectTheJumpedCircle();
    }
    // After this, the last circle is always LastSelected, whatever the mode.
    const int state = m_type == Setting ? PCCircle::Selected : PCCircle::LastSelected;
    for (PCCircle *circle : m_circleSet)
        circle->setState(state);
    if (!m_circleSet.isEmpty())
        m_circleSet.last()->setState(PCCircle::LastSelected);
    update();
}

// Worked example: going from tag 1 straight to tag 3, the midpoint of their centres lies in tag 2,
// which is inserted before the last circle, giving "123" rather than "13". A move from 1 to 6 has
// its midpoint in a gap, so nothing is inserted.
void PCCircleView::calAngleAndconnectTheJumpedCircle()
{
    if (m_circleSet.size() < 2)
        return;
    const QPointF last = QRectF(m_circleSet.last()->geometry()).center();
    const QPointF before = QRectF(m_circleSet.at(m_circleSet.size() - 2)->geometry()).center();
    const QPointF middle = (last + before) / 2;
    PCCircle *jumped = circleAt(middle);
    if (jumped && !m_circleSet.contains(jumped))
        m_circleSet.insert(m_circleSet.size() - 1, jumped);
}

void PCCircleView::touchesEnded()
{
    // Marks that a drawing awaits its reset, so the reset in errorToDisplay, immediate or delayed,
    // does its work once.
    m_hasClean = false;
    const QString drawn = gesture();
    if (drawn.isEmpty())
        return;
    // The delegate may delete this grid, so errorToDisplay runs only if it still exists.
    QPointer<PCCircleView> self(this);
    if (m_type == Login || m_type == Verify)
        gestureEndByTypeLogin(drawn);
    else
        gestureEndByTypeSetting(drawn);
    if (self)
        errorToDisplay();
}

void PCCircleView::gestureEndByTypeSetting(const QString &drawn)
{
    // Fewer than four digits, for example "123", is rejected before anything is stored. The
    // first-drawing key stays as it was.
    if (drawn.size() < kMinimumCircles) {
        if (CircleViewDelegate *d = m_delegate.get())
            d->connectCirclesLessThanNeedWithGesture(this, m_type, drawn);
        changeCircleInCircleSetWithState(PCCircle::Error);
        return;
    }
    const QString first = PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey);
    // A stored value longer than three characters counts as a first drawing already made.
    // Otherwise, this drawing becomes the first.
    if (first.size() > 3) {
        const bool equal = GesturePatternDigest::matches(drawn, first);
        // Stored before the owner hears of it: the owner leaves at once, and
        // whatever shows next reads the settings as it appears.
        if (equal) {
            auto setting = currentSetting();
            setting->setGesturePassword(GesturePatternDigest::digest(drawn));
            setting->setIsOpenGesture(true);
            setting->save();
        }
        // The delegate may close the screen and this grid with it.
        QPointer<PCCircleView> self(this);
        if (CircleViewDelegate *d = m_delegate.get())
            d->didCompleteSetSecondGesture(this, m_type, drawn, equal);
        if (!equal && self)
            changeCircleInCircleSetWithState(PCCircle::Error);
        return;
    }
    // Only the digest of the first drawing is kept, not its digits.
    PCCircleViewConst::saveGesture(GesturePatternDigest::digest(drawn), PCCircleViewConst::gestureOneSaveKey);
    if (CircleViewDelegate *d = m_delegate.get())
        d->didCompleteSetFirstGesture(this, m_type, drawn);
}

void PCCircleView::gestureEndByTypeLogin(const QString &drawn)
{
    // Compares against the gesture password from a freshly loaded setting object.
    const bool equal = GesturePatternDigest::matches(drawn, currentSetting()->gesturePassword());
    QPointer<PCCircleView> self(this);
    if (CircleViewDelegate *d = m_delegate.get())
        d->didCompleteLoginGesture(this, m_type, drawn, equal);
    if (!equal && self)
        changeCircleInCircleSetWithState(PCCircle::Error);
}

void PCCircleView::changeCircleInCircleSetWithState(int state)
{
    for (PCCircle *circle : m_circleSet)
        circle->setState(state);
    // With Error, the last circle gets LastError; any other state is applied to it unchanged.
    if (!m_circleSet.isEmpty())
        m_circleSet.last()->setState(state == PCCircle::Error ? PCCircle::LastError : state);
    update();
}

void PCCircleView::errorToDisplay()
{
    // The delayed reset dies with the grid.
    const bool error = !m_circleSet.isEmpty()
        && (m_circleSet.first()->state() == PCCircle::Error || m_circleSet.first()->state() == PCCircle::LastError);
    if (error)
        DelayedStep::after(this, kErrorDisplayMs, [this] { gestureEndResetMembers(); });
    else
        gestureEndResetMembers();
}

void PCCircleView::gestureEndResetMembers()
{
    // The lock and m_hasClean make the reset happen once: a second call after the set has been
    // cleared returns at once.
    QMutexLocker locker(&m_resetLock);
    if (m_hasClean)
        return;
    for (PCCircle *circle : m_circleSet)
        circle->setState(PCCircle::Normal);
    m_circleSet.clear();
    m_hasClean = true;
    update();
}

void PCCircleView::paintEvent(QPaintEvent *)
{
    if (m_circleSet.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int firstState = m_circleSet.first()->state();
    const bool error = firstState == PCCircle::Error || firstState == PCCircle::LastError;
    // A failed drawing's first circle is Error, so the line turns red; otherwise it is blue.
    QColor color = firstState == PCCircle::Error ? PCCircle::errorColor() : QColor(34, 178, 246);
    // The trace switch: off draws nothing visible, the pattern still counts.
    color.setAlphaF(m_traceShown ? 1.0 : 0.0);

    // With odd-even filling, the circles become holes in the rectangle, so the line shows only
    // between circles, not across them.
    if (m_clip) {
        QPainterPath area;
        area.setFillRule(Qt::OddEvenFill);
        area.addRect(rect());
        for (const PCCircle *circle : m_circles)
            area.addEllipse(QRectF(circle->geometry()));
        p.setClipPath(area);
    }
    QPainterPath line;
    line.moveTo(QRectF(m_circleSet.first()->geometry()).center());
    for (qsizetype i = 1; i < m_circleSet.size(); ++i)
        line.lineTo(QRectF(m_circleSet.at(i)->geometry()).center());
    // The free end follows the finger only while the drawing is not in error.
    if (!m_currentPoint.isNull() && !error)
        line.lineTo(m_currentPoint);
    QPen pen(color, 1);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
}

void PCCircleView::mousePressEvent(QMouseEvent *event)
{
    // Only a left-button press starts a drawing. m_tracking keeps moves without a press from
    // selecting circles.
    if (event->button() != Qt::LeftButton)
        return;
    m_tracking = true;
    touchesBegan(event->position());
}

void PCCircleView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracking)
        touchesMoved(event->position());
}

void PCCircleView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button while the left one is held does not end the drawing.
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    touchesEnded();
}

bool PCCircleView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // A touch event with no points is consumed and ignored.
        if (touch->points().isEmpty())
            return true;
        // One finger is followed: the first of the event.
        const QPointF at = touch->points().first().position();
        if (event->type() == QEvent::TouchBegin) {
            m_tracking = true;
            touchesBegan(at);
        } else if (event->type() == QEvent::TouchUpdate) {
            if (m_tracking)
                touchesMoved(at);
        } else if (m_tracking) {
            m_tracking = false;
            touchesEnded();
        }
        // Accepting the touch events keeps Qt from also synthesizing mouse events for the same
        // finger, so a drawing is not handled twice.
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // Tracking stops without touchesEnded, so no check runs and the partial drawing stays
        // until the next touchesBegan clears it.
        m_tracking = false;
        return true;
    default:
        return QWidget::event(event);
    }
}
