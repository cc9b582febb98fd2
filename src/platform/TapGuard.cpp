#include "platform/TapGuard.h"

#include "platform/ObjectKind.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

namespace {
using ObjectKind::asWidget;

// Far outside any widget: a release there is no tap on anything.
constexpr qreal kAway = -100000;

const char *const kOwnsDrag = "kvtOwnsDrag";
const char *const kMenu = "kvtMenu";

QElapsedTimer &sinceStart()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

qint64 &absorbUntil()
{
    static qint64 until = 0;
    return until;
}

QPointer<TapGuard> &instance()
{
    static QPointer<TapGuard> guard;
    return guard;
}

bool cancelling = false;
} // namespace

void TapGuard::install()
{
    if (instance() || !qApp)
        return;
    instance() = new TapGuard(qApp);
    qApp->installEventFilter(instance());
    // Sent right after the focus events, with the widget that had focus
    // before this very change (none when nothing had).
    connect(qApp, &QApplication::focusChanged, instance(), [](QWidget *old, QWidget *now) {
        TapGuard *guard = instance();
        if (guard->m_awaitingMouseFocus && now == guard->m_mouseFocused)
            guard->m_mouseFocusFrom = old;
        guard->m_awaitingMouseFocus = false;
    });
}

void TapGuard::absorbTransition(int ms)
{
    absorbUntil() = qMax(absorbUntil(), sinceStart().elapsed() + qMax(0, ms));
}

void TapGuard::treatAsMenu(QWidget *menu)
{
    if (menu)
        menu->setProperty(kMenu, true);
}

int TapGuard::msUntilInputAccepted()
{
    return int(qMax<qint64>(0, absorbUntil() - sinceStart().elapsed()));
}

void TapGuard::cancelPress()
{
    TapGuard *guard = instance();
    if (!guard || !guard->m_pressing || guard->m_cancelled || !guard->m_target)
        return;
    guard->m_cancelled = true;
    // Handed to the widgets directly: through the application it would also
    // reach the scroll that has just begun, and end it.
    cancelling = true;
    for (QPointer<QWidget> w = guard->m_target.data(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(kAway, kAway), QPointF(kAway, kAway),
                         guard->m_pressGlobal, Qt::LeftButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
        away.setAccepted(true);
        static_cast<QObject *>(w.data())->event(&away);
        if (!w || away.isAccepted() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
    }
    cancelling = false;
    guard->giveBackFocus();
}

void TapGuard::giveBackFocus()
{
    // A drag that began on a field leaves focus where it was (no keyboard
    // comes up on a phone for a drag).
    QWidget *focus = QApplication::focusWidget();
    if (m_tookFocus && focus && m_target && (focus == m_target || focus->isAncestorOf(m_target))) {
        QWidget *before = m_focusBefore;
        if (before && before->isVisible() && before->isEnabled())
            before->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }
    m_tookFocus = false;
}

bool TapGuard::isCancelling()
{
    return cancelling;
}

void TapGuard::setOwnsDrag(QWidget *widget, Qt::Orientations orientations)
{
    if (widget)
        widget->setProperty(kOwnsDrag, int(orientations.toInt()));
}

Qt::Orientations TapGuard::ownedDrag(const QWidget *widget)
{
    Qt::Orientations owned;
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        owned |= Qt::Orientations::fromInt(w->property(kOwnsDrag).toInt());
    return owned;
}

void TapGuard::sendAway(QWidget *widget, const QMouseEvent *like)
{
    QMouseEvent away(QEvent::MouseButtonRelease, QPointF(kAway, kAway), QPointF(kAway, kAway), like->globalPosition(),
                     like->button(), like->buttons(), like->modifiers(), like->pointingDevice());
    m_forwarding = true;
    QCoreApplication::sendEvent(widget, &away);
    m_forwarding = false;
}

bool TapGuard::pressGaveFocus(const QWidget *widget) const
{
    return m_mouseFocused && m_mouseFocused == QApplication::focusWidget()
        && (m_mouseFocused == widget || m_mouseFocused->isAncestorOf(widget));
}

bool TapGuard::pressed(QWidget *widget, QMouseEvent *event)
{
    // A press goes on to the parents of a widget that ignored it: same event.
    const bool same = m_pressing && event->timestamp() == m_pressTime && event->globalPosition() == m_pressGlobal;
    if (msUntilInputAccepted() > 0 || (m_absorbingMouse && event->type() == QEvent::MouseButtonDblClick)) {
        // Qt has already given the field under it focus: a swallowed press
        // leaves focus where it was.
        if (pressGaveFocus(widget)) {
            QWidget *before = m_mouseFocusFrom;
            if (before && before->isVisible() && before->isEnabled())
                before->setFocus(Qt::OtherFocusReason);
            else if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
        }
        m_mouseFocused = nullptr;
        m_absorbingMouse = true;
        m_pressing = false;
        event->accept();
        return true;
    }
    if (same || event->type() == QEvent::MouseButtonDblClick)
        return false;
    m_absorbingMouse = false;
    m_target = widget;
    m_tookFocus = pressGaveFocus(widget);
    m_focusBefore = m_tookFocus ? m_mouseFocusFrom : nullptr;
    m_mouseFocused = nullptr;
    m_pressGlobal = event->globalPosition();
    m_pressTime = event->timestamp();
    m_pressing = true;
    m_moved = false;
    m_cancelled = false;
    return false;
}

bool TapGuard::released(QWidget *widget, QMouseEvent *event)
{
    if (m_absorbingMouse) {
        if (event->buttons() == Qt::NoButton)
            m_absorbingMouse = false;
        event->accept();
        return true;
    }
    if (!m_pressing)
        return false;
    m_pressing = false;
    if (m_cancelled) {
        event->accept();
        return true;
    }
    const bool transition = msUntilInputAccepted() > 0;
    if (!transition && (!m_moved || ownedDrag(widget)))
        return false;
    // Also a drag nothing scrolled: it gives no field the keyboard.
    if (m_moved)
        giveBackFocus();
    sendAway(widget, event);
    event->accept();
    return true;
}

bool TapGuard::touched(QWidget *widget, QTouchEvent *event)
{
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
        // Every touch starts afresh: one whose end never came leaves nothing behind.
        m_absorbingTouch = msUntilInputAccepted() > 0;
        break;
    case QEvent::TouchUpdate:
        break;
    default:
        // Ended or cancelled (the system took the touch over): either way it is over.
        if (!m_absorbingTouch)
            return false;
        m_absorbingTouch = false;
        event->accept();
        return true;
    }
    if (!m_absorbingTouch)
        return false;
    event->accept();
    return true;
}

bool TapGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::FocusIn:
        // Qt gives a field focus on the press itself, before this filter
        // sees the press: where focus was comes with the change that
        // follows, in case the press is a drag or swallowed.
        if (QWidget *w = asWidget(watched);
            w && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            m_mouseFocused = w;
            m_mouseFocusFrom = nullptr;
            m_awaitingMouseFocus = true;
        }
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touched(asWidget(watched), static_cast<QTouchEvent *>(event));
    case QEvent::Show:
    case QEvent::Hide:
        if (watched->isWidgetType() && watched->property(kMenu).toBool())
            absorbTransition();
        return false;
    default:
        return false;
    }
    if (m_forwarding)
        return false;
    QWidget *widget = asWidget(watched);
    if (!widget)
        return false;
    auto *e = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return pressed(widget, e);
    case QEvent::MouseMove:
        if (m_absorbingMouse && e->buttons() != Qt::NoButton) {
            event->accept();
            return true;
        }
        if (m_pressing && !m_moved && (e->globalPosition() - m_pressGlobal).manhattanLength() > kTapSlop)
            m_moved = true;
        return false;
    case QEvent::MouseButtonRelease:
        return released(widget, e);
    default:
        return false;
    }
}
