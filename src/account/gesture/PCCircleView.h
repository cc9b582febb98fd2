#pragma once

#include "account/gesture/CircleViewDelegate.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QMutex>
#include <QPointF>
#include <QWidget>

class PCCircle;

// The 3x3 gesture grid: follows one finger (or the mouse), selects the
// circles it passes, draws the connecting line and checks or stores the
// drawing as a text of digits 1 to 9.
class PCCircleView : public QWidget
{
    Q_OBJECT
public:
    enum Type { Setting = 1, Login = 2, Verify = 3 };
    static constexpr int kMinimumCircles = 4;
    static constexpr int kCircleSide = 60;
    // How long a wrong drawing stays red before the grid clears.
    static constexpr int kErrorDisplayMs = 1000;

    explicit PCCircleView(QWidget *parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    CircleViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CircleViewDelegate *delegate) { m_delegate.set(delegate); }

    const QList<PCCircle *> &circles() const { return m_circles; }
    const QList<PCCircle *> &circleSet() const { return m_circleSet; }
    QPointF currentPoint() const { return m_currentPoint; }
    bool hasClean() const { return m_hasClean; }
    bool clip() const { return m_clip; }
    void setClip(bool clip) { m_clip = clip; }
    // The drawing so far as digits.
    QString gesture() const;

    // The finger's path in the grid's coordinates; the mouse and touch
    // events come here too.
    void touchesBegan(const QPointF &point);
    void touchesMoved(const QPointF &point);
    void touchesEnded();

    // Clears the drawing unless that already happened since the last touch ended.
    void gestureEndResetMembers();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void lockViewPrepare();
    void layoutCircles();
    void selectCircleAt(const QPointF &point, bool jumpRule);
    void calAngleAndconnectTheJumpedCircle();
    void gestureEndByTypeSetting(const QString &gesture);
    void gestureEndByTypeLogin(const QString &gesture);
    void changeCircleInCircleSetWithState(int state);
    void errorToDisplay();
    void readTraceSwitch();
    PCCircle *circleAt(const QPointF &point) const;

    int m_type = Setting;
    WeakDelegate<CircleViewDelegate> m_delegate;
    QList<PCCircle *> m_circles;
    QList<PCCircle *> m_circleSet;
    QPointF m_currentPoint;
    bool m_hasClean = true;
    bool m_clip = true;
    bool m_tracking = false;
    bool m_traceShown = true;
    QMutex m_resetLock;
};
