#include "web/PhonePage.h"

#include "platform/TapGuard.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// The finger the pointer stands for: one touch point on a touch screen.
const QPointingDevice *finger()
{
    static const QPointingDevice *device = new QPointingDevice(
        QStringLiteral("kvt finger"), 0x6b767466, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0, QString(),
        QPointingDeviceUniqueId(), qApp);
    return device;
}

// The engine reads flings from the touches' times, so they come from one
// steady clock, taken as each touch is sent (the mouse events' own times
// may come from elsewhere, as in tests).
quint64 now()
{
    QElapsedTimer clock;
    clock.start();
    return quint64(clock.msecsSinceReference());
}

// A finger held on the page's text would select a word the member can
// neither copy nor share here: outside fields nothing is selected. Runs
// apart from the page's own scripts, in every frame.
QWebEngineScript noTextSelection()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("kvtNoTextSelection"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral(
        "document.addEventListener('selectstart', function (e) {"
        "  var t = e.target;"
        "  if (t && t.nodeType !== 1) t = t.parentElement;"
        "  if (t && t.closest && t.closest('input, textarea, [contenteditable]:not([contenteditable=\"false\"])'))"
        "    return;"
        "  e.preventDefault();"
        "}, true);"));
    return script;
}
} // namespace

PhonePage::PhonePage(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
}

void PhonePage::setUp(QWebEngineView *view)
{
    if (!view || view->findChild<PhonePage *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->page()->scripts().insert(noTextSelection());
    // The engine tells a tap from a drag itself, so a drag's release is
    // left to reach it.
    TapGuard::setOwnsDrag(view, Qt::Horizontal | Qt::Vertical);
    auto *page = new PhonePage(view);
    view->installEventFilter(page);
    // The engine draws (and takes input) in a child it may replace.
    for (QObject *child : view->children())
        page->watch(child);
}

void PhonePage::watch(QObject *object)
{
    if (object && object->isWidgetType() && object != this)
        object->installEventFilter(this);
}

bool PhonePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::ChildAdded)
            watch(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouse(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

bool PhonePage::mouse(QWidget *target, QMouseEvent *event)
{
    // Mouse events made from a real touch screen's touches: the engine
    // has had those touches already.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return false;
    const QPointF local = event->position();
    const QPointF global = event->globalPosition();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton)
            return false;
        if (m_touching) {
            // The second click of a double click arrives as a press and
            // as a double click; one touch.
            if (event->type() == QEvent::MouseButtonDblClick)
                return true;
            // A release that never came (taken by a layer on top).
            touch(m_touching, QEvent::TouchCancel, m_lastLocal, m_lastGlobal);
        }
        m_touching = target;
        m_lastLocal = local;
        m_lastGlobal = global;
        touch(target, QEvent::TouchBegin, local, global);
        return true;
    case QEvent::MouseMove:
        if (!m_touching)
            return false; // a hover stays a hover
        if (!(event->buttons() & Qt::LeftButton)) {
            touch(m_touching, QEvent::TouchCancel, m_lastLocal, m_lastGlobal);
            m_touching = nullptr;
            return false;
        }
        if (global != m_lastGlobal) {
            m_lastLocal = m_touching->mapFromGlobal(global);
            m_lastGlobal = global;
            touch(m_touching, QEvent::TouchUpdate, m_lastLocal, m_lastGlobal);
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton || !m_touching)
            return false;
        QPointer<QWidget> touching = m_touching;
        m_touching = nullptr;
        if (!touching)
            return true;
        // A release the app made to call a press off (a screen changing
        // under it) ends the touch without a tap where it was.
        if (!event->spontaneous()) {
            touch(touching, QEvent::TouchCancel, m_lastLocal, m_lastGlobal);
            return true;
        }
        if (global != m_lastGlobal)
            touch(touching, QEvent::TouchUpdate, touching->mapFromGlobal(global), global);
        touch(touching, QEvent::TouchEnd, touching->mapFromGlobal(global), global);
        return true;
    }
    default:
        return false;
    }
}

void PhonePage::touch(QWidget *target, QEvent::Type type, const QPointF &local, const QPointF &global)
{
    if (!target)
        return;
    // The one public way to a touch point that knows where it lies in the
    // widget: the point of a pointer event of the finger (pressed, moved or
    // lifted by its buttons).
    Qt::MouseButton button = Qt::LeftButton;
    Qt::MouseButtons buttons = Qt::LeftButton;
    if (type == QEvent::TouchUpdate)
        button = Qt::NoButton;
    else if (type != QEvent::TouchBegin)
        buttons = Qt::NoButton;
    const QPointF scene = local + target->mapTo(target->window(), QPoint());
    QMouseEvent pointer(QEvent::MouseMove, local, scene, global, button, buttons, Qt::NoModifier, finger());
    QTouchEvent event(type, finger(), QGuiApplication::keyboardModifiers(), {pointer.point(0)});
    event.setTimestamp(now());
    QCoreApplication::sendEvent(target, &event);
}
