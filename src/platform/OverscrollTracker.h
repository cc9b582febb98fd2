#pragma once

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>

class QScroller;
class QTimer;

// Pulling a list past its top or its end: dragging it beyond the edge
// (the kinetic scroll's overshoot, from wherever the drag started), or
// turning the wheel on at the edge. Reports how far the area is pulled
// while it is, and the distance when the pull ends (let go, or the wheel
// at rest for a moment).
class OverscrollTracker : public QObject
{
    Q_OBJECT
public:
    enum Edge { Top, Bottom };
    Q_ENUM(Edge)

    // Points of pull for one wheel notch.
    static constexpr int kWheelStep = 30;
    // A wheel pull ends after this long without turning.
    static constexpr int kWheelRestMs = 250;

    explicit OverscrollTracker(QAbstractScrollArea *area);

    QAbstractScrollArea *area() const { return m_area; }
    bool isPulling() const { return m_distance > 0; }

Q_SIGNALS:
    void pulled(OverscrollTracker::Edge edge, qreal distance);
    void released(OverscrollTracker::Edge edge, qreal distance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;
    bool atBottom() const;
    void setDistance(Edge edge, qreal distance);
    void finish();

    QPointer<QAbstractScrollArea> m_area;
    // Compared only, never used: filters also see the viewport's last events
    // while it is being destroyed.
    const QObject *m_viewport = nullptr;
    QTimer *m_wheelRest;
    Edge m_edge = Top;
    qreal m_distance = 0;
    bool m_wheeling = false;
    bool m_dragPulled = false;
    QPointer<QScroller> m_scroller;
};
