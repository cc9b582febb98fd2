#include "platform/InputBlocker.h"

#include "platform/ObjectKind.h"
#include "platform/TapGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace {
using ObjectKind::asWidget;

// Set on a layer's blocker when focus enters the layer itself (Entry::Layer).
const char *const kEntersLayer = "kvtEntersLayer";

QList<QPointer<QWidget>> &layers()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// The layer's parent covers widget and the layer lies above it there.
bool covers(const QWidget *layer, const QWidget *widget)
{
    const QWidget *parent = layer->parentWidget();
    if (!parent || !layer->isVisible() || !widget)
        return false;
    if (widget == parent)
        return true;
    // The child of parent that holds widget decides by its stacking place.
    const QWidget *holder = widget;
    while (holder && holder->parentWidget() != parent)
        holder = holder->parentWidget();
    if (!holder || holder == layer || holder->isWindow())
        return false;
    const QObjectList &order = parent->children(); // bottom to top
    return order.indexOf(const_cast<QWidget *>(holder)) < order.indexOf(const_cast<QWidget *>(layer));
}

// The topmost visible layer input to widget belongs to: the one it sits in.
QWidget *layerHolding(const QWidget *widget)
{
    QWidget *found = nullptr;
    for (const QPointer<QWidget> &layer : std::as_const(layers()))
        if (layer && layer->isVisible() && (layer == widget || layer->isAncestorOf(widget)))
            if (!found || found->isAncestorOf(layer))
                found = layer;
    return found;
}

QWidget *coveringLayer(const QWidget *widget)
{
    for (const QPointer<QWidget> &layer : std::as_const(layers()))
        if (layer && covers(layer, widget))
            return layer;
    return nullptr;
}

// Of the layers over widget, one nothing covers: a screen presented over
// another that is presented over widget, an alert over all of them.
QWidget *uppermostLayerOver(const QWidget *widget)
{
    QWidget *layer = coveringLayer(widget);
    for (qsizetype i = 0; layer && i < layers().size(); ++i) {
        QWidget *above = coveringLayer(layer);
        if (!above)
            break;
        layer = above;
    }
    return layer;
}

// Fields under a layer nested in within (a screen covering another) are
// not within's to give focus to.
bool focusable(const QWidget *w, const QWidget *within)
{
    return w->isEnabled() && w->isVisibleTo(within) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)
        && !w->focusProxy() && !coveringLayer(w);
}

// The layer's controls in focus-chain order.
QList<QWidget *> focusChainOf(QWidget *layer)
{
    QList<QWidget *> chain;
    for (QWidget *w = layer->nextInFocusChain(); w && w != layer; w = w->nextInFocusChain())
        if (layer->isAncestorOf(w) && focusable(w, layer))
            chain << w;
    return chain;
}

// Where focus goes in layer: as it shows, and when something beneath asks.
QWidget *entryOf(QWidget *layer)
{
    const auto *blocker = layer->findChild<InputBlocker *>(QString(), Qt::FindDirectChildrenOnly);
    if (blocker && blocker->property(kEntersLayer).toBool()) {
        // A screen back on top gets back the field it had.
        QWidget *last = layer->focusWidget();
        return last && last != layer && focusable(last, layer) ? last : layer;
    }
    const QList<QWidget *> chain = focusChainOf(layer);
    return chain.isEmpty() ? layer : chain.first();
}

// The widget a key event is meant for, when the receiver is not a widget.
QWidget *targetOf(QObject *receiver, QEvent::Type type)
{
    if (QWidget *w = asWidget(receiver))
        return w;
    // Apart from widgets only shortcuts and actions are ours to block; other
    // receivers (windows, the web engine's items) are not asked what they are.
    if (type != QEvent::Shortcut)
        return nullptr;
    if (auto *shortcut = qobject_cast<QShortcut *>(receiver))
        return qobject_cast<QWidget *>(shortcut->parent());
    if (auto *action = qobject_cast<QAction *>(receiver)) {
        // Blocked only when every widget the action lives on is.
        QWidget *blocked = nullptr;
        for (QObject *o : action->associatedObjects()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w)
                continue;
            if (!coveringLayer(w))
                return nullptr;
            blocked = w;
        }
        return blocked;
    }
    return nullptr;
}

// One filter on the application serves every layer.
class Gate : public QObject
{
public:
    static void ensure()
    {
        static QPointer<Gate> gate;
        if (!gate && qApp) {
            gate = new Gate(qApp);
            qApp->installEventFilter(gate);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Layers leave the list as they die, so without one every event passes at once.
        if (layers().isEmpty())
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn) {
            QWidget *w = asWidget(watched);
            if (QWidget *layer = w ? uppermostLayerOver(w) : nullptr) {
                if (!m_refocusing) {
                    m_refocusing = true;
                    entryOf(layer)->setFocus(Qt::OtherFocusReason);
                    m_refocusing = false;
                }
                // The widget beneath never acts as focused (no caret, no selection).
                return QApplication::focusWidget() != w;
            }
            return false;
        }
        if (!isInput(type))
            return false;
        QWidget *target = targetOf(watched, type);
        if (!target)
            return false;
        if (coveringLayer(target)) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress)
            return cycleWithinLayer(target, static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    explicit Gate(QObject *parent)
        : QObject(parent)
    {
    }

    // Tab and Backtab stay among the layer's own controls.
    bool cycleWithinLayer(QWidget *target, QKeyEvent *event)
    {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        const bool backward = event->key() == Qt::Key_Backtab
            || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        if (!forward && !backward)
            return false;
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QWidget *layer = layerHolding(target);
        if (!layer)
            return false;
        const QList<QWidget *> chain = focusChainOf(layer);
        if (!chain.isEmpty()) {
            const qsizetype at = chain.indexOf(QApplication::focusWidget());
            const qsizetype n = chain.size();
            const qsizetype next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
            chain.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        event->accept();
        return true;
    }

    bool m_refocusing = false;
};
} // namespace

InputBlocker::InputBlocker(QWidget *layer, Entry entry)
    : QObject(layer)
    , m_layer(layer)
{
    setObjectName(QStringLiteral("inputBlocker"));
    setProperty(kEntersLayer, entry == Entry::Layer);
}

void InputBlocker::install(QWidget *layer, Entry entry)
{
    if (!layer || layer->findChild<InputBlocker *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    Gate::ensure();
    auto *blocker = new InputBlocker(layer, entry);
    layer->installEventFilter(blocker);
    // The layer itself takes focus when it has no control to give it to.
    if (layer->focusPolicy() == Qt::NoFocus)
        layer->setFocusPolicy(Qt::ClickFocus);
    layers() << layer;
    if (layer->isVisible()) {
        TapGuard::absorbTransition();
        blocker->takeFocus();
    }
}

InputBlocker::~InputBlocker()
{
    // Dies with its layer: once the last one has gone, input skips the gate's checks again.
    layers().removeIf([this](const QPointer<QWidget> &layer) { return !layer || layer.data() == m_layer; });
}

bool InputBlocker::isBlocked(const QWidget *widget)
{
    return coveringLayer(widget) != nullptr;
}

qsizetype InputBlocker::layerCount()
{
    return layers().size();
}

bool InputBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_layer)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Also input meant for what was there before the layer came.
        TapGuard::absorbTransition();
        takeFocus();
        break;
    case QEvent::Hide:
        TapGuard::absorbTransition();
        giveFocusBack();
        break;
    case QEvent::ZOrderChange:
        // Raised over what it shared its place with (a screen chosen by a
        // segment, one revealed by a dismissal): on top, it takes focus.
        if (m_layer->isVisible())
            takeFocus();
        break;
    case QEvent::Wheel:
        // A layer scrolls nothing beneath it.
        event->accept();
        return true;
    default:
        break;
    }
    return false;
}

void InputBlocker::takeFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == m_layer || m_layer->isAncestorOf(focus)))
        return;
    const bool beneath = focus && covers(m_layer, focus);
    if (focus && !beneath && focus->window() == m_layer->window())
        return; // focus is elsewhere in the window, outside what the layer covers
    // Raised again while up, it keeps what it first came over.
    if (!m_focusBefore)
        m_focusBefore = beneath ? focus : nullptr;
    entryOf(m_layer)->setFocus(Qt::OtherFocusReason);
}

void InputBlocker::giveFocusBack()
{
    QWidget *focus = QApplication::focusWidget();
    const bool inLayer = focus && (focus == m_layer || m_layer->isAncestorOf(focus));
    if (focus && !inLayer)
        return;
    // Hidden already, so the layer no longer covers what it gives focus to;
    // if something came over that meanwhile (a screen presented beneath an
    // alert), the gate hands focus on to that.
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (inLayer)
        focus->clearFocus();
    m_focusBefore = nullptr;
}
