#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QTouchEvent;
class QWidget;

// Taps as a phone takes them. A press whose pointer travelled more than a
// few points is a drag, and its release taps nothing; a press a scroll took
// over is ended without a tap; and while a screen or a blocking layer comes
// or goes, presses reaching the window are swallowed, so the second click of
// a double click never lands on what has just appeared. Keys pass untouched.
class TapGuard : public QObject
{
    Q_OBJECT
public:
    // How long input is swallowed after a transition.
    static constexpr int kTransitionMs = 300;
    // Travel in points beyond which a press is a drag.
    static constexpr int kTapSlop = 8;

    // Once per application; later calls do nothing.
    static void install();

    // A screen or blocking layer comes or goes now; input stays swallowed
    // for at least ms from now.
    static void absorbTransition(int ms = kTransitionMs);
    // Milliseconds until presses reach the window again; 0 when they do.
    static int msUntilInputAccepted();

    // The press in progress was taken by a scroll: its widget gets a release
    // away from it at once, so it neither taps nor stays pressed.
    static void cancelPress();
    // True while that release is being delivered (for widgets that follow
    // drags themselves and must not read it as a swipe).
    static bool isCancelling();

    // The widget follows drags in these directions itself: its releases are
    // left as they are, and no page scroll starts on it vertically when
    // Qt::Vertical is among them.
    static void setOwnsDrag(QWidget *widget, Qt::Orientations orientations);
    static Qt::Orientations ownedDrag(const QWidget *widget);

    // The widget is a menu or sheet laid over the screen: its showing and
    // hiding are transitions, so the rest of a double tap that opened it or
    // chose one of its items reaches nothing.
    static void treatAsMenu(QWidget *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    bool pressed(QWidget *widget, QMouseEvent *event);
    bool released(QWidget *widget, QMouseEvent *event);
    bool touched(QWidget *widget, QTouchEvent *event);
    void sendAway(QWidget *widget, const QMouseEvent *like);
    // Focus back where it was before the press gave a field focus.
    void giveBackFocus();
    // Whether the press on widget has just given a field focus.
    bool pressGaveFocus(const QWidget *widget) const;

    QPointer<QWidget> m_target;
    // Focus a press gave a field, and where it was before (nowhere when
    // nothing had it).
    QPointer<QWidget> m_mouseFocused;
    QPointer<QWidget> m_mouseFocusFrom;
    bool m_awaitingMouseFocus = false;
    QPointer<QWidget> m_focusBefore;
    bool m_tookFocus = false;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
    bool m_pressing = false;
    bool m_moved = false;
    bool m_cancelled = false;
    // A swallowed press or touch: the rest of it is swallowed too. Kept
    // apart, so a press never lets the rest of a swallowed touch through.
    bool m_absorbingMouse = false;
    bool m_absorbingTouch = false;
    bool m_forwarding = false;
};
