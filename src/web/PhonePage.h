#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QPointingDevice;
class QWebEngineView;
class QWidget;

// A web view that behaves as a phone's browser: the mouse's left button is
// a finger on the page, so the engine scrolls a drag with momentum, taps
// what is tapped, hands the page its touch events (its own carousels) and
// never selects text by dragging or holding (fields keep their own
// selection). No desktop scroll bar and no desktop context menu. Keys,
// the wheel and the other buttons stay as they are.
class PhonePage : public QObject
{
    Q_OBJECT
public:
    // Once per view, before its first page.
    static void setUp(QWebEngineView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PhonePage(QWebEngineView *view);
    void watch(QObject *object);
    bool mouse(QWidget *target, QMouseEvent *event);
    void touch(QWidget *target, QEvent::Type type, const QPointF &local, const QPointF &global);

    // Only compared with: while the view is torn down it is no longer one.
    QObject *m_view = nullptr;
    QPointer<QWidget> m_touching;
    QPointF m_lastLocal;
    QPointF m_lastGlobal;
};
