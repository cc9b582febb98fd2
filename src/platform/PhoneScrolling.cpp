#include "platform/PhoneScrolling.h"

#include "platform/PagingScrollArea.h"
#include "platform/TapGuard.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>
#include <QTimer>

namespace {
const char *const kKinetic = "kvtKinetic";
// Set while a drag has begun and the scroller has not moved the content yet.
const char *const kDragUnapplied = "kvtDragUnapplied";

// The pointer's press and latest place, for drags the scroller dropped.
struct Pointer
{
    QPointF pressGlobal;
    QPointF lastGlobal;
    QElapsedTimer sincePress;
};
Pointer &pointer()
{
    static Pointer p;
    return p;
}

bool kineticViewport(const QWidget *w)
{
    return w && w->property(kKinetic).toBool();
}

bool isTextBox(const QAbstractScrollArea *area)
{
    auto *edit = qobject_cast<const QTextEdit *>(area);
    return edit && !edit->isReadOnly();
}

// Sets up each drag as it starts: refuses one on a widget that follows
// vertical drags itself (a wheel, a gesture grid), and lets the area bounce
// only along the way it scrolls. One for every viewport.
class StartCheck : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Scroll) {
            watched->setProperty(kDragUnapplied, false);
            return false;
        }
        if (event->type() != QEvent::ScrollPrepare || !watched->isWidgetType())
            return false;
        auto *viewport = static_cast<QWidget *>(watched);
        auto *e = static_cast<QScrollPrepareEvent *>(event);
        QWidget *at = viewport->childAt(e->startPos().toPoint());
        for (QWidget *w = at; w && w != viewport; w = w->parentWidget())
            if (TapGuard::ownedDrag(w) & Qt::Vertical) {
                e->ignore();
                return true;
            }
        if (auto *area = qobject_cast<QAbstractScrollArea *>(viewport->parentWidget()))
            shapeBounce(area);
        return false;
    }

private:
    static void shapeBounce(QAbstractScrollArea *area)
    {
        // A list pulls (bounces up and down) even when short, so it can be
        // refreshed; one that does not scroll inside another scrolling page
        // leaves the drag to that page, and a sideways strip bounces sideways.
        bool nested = false;
        for (const QWidget *w = area->parentWidget(); w && !nested; w = w->isWindow() ? nullptr : w->parentWidget())
            nested = kineticViewport(w);
        const bool scrollsDown = area->verticalScrollBar()->maximum() > 0;
        const bool scrollsAcross = area->horizontalScrollBar()->maximum() > 0;
        // A text box moves only when its text is longer than the box.
        const bool pulls = scrollsDown || (!nested && !scrollsAcross && !isTextBox(area));
        QScroller *scroller = QScroller::scroller(area->viewport());
        QScrollerProperties props = scroller->scrollerProperties();
        const auto vertical = pulls ? QScrollerProperties::OvershootAlwaysOn : QScrollerProperties::OvershootAlwaysOff;
        const auto horizontal = scrollsAcross ? QScrollerProperties::OvershootWhenScrollable
                                              : QScrollerProperties::OvershootAlwaysOff;
        if (props.scrollMetric(QScrollerProperties::VerticalOvershootPolicy).value<QScrollerProperties::OvershootPolicy>()
                == vertical
            && props.scrollMetric(QScrollerProperties::HorizontalOvershootPolicy)
                       .value<QScrollerProperties::OvershootPolicy>()
                == horizontal)
            return;
        props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(vertical));
        props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, QVariant::fromValue(horizontal));
        scroller->setScrollerProperties(props);
    }
};

// An editable text box: a drag scrolls it (when its text is longer than
// the box) and never selects; a tap puts the caret where it lands. The
// press, moves and release reach the scroller but not the box itself.
class TextDrag : public QObject
{
public:
    explicit TextDrag(QTextEdit *edit)
        : QObject(edit->viewport())
        , m_edit(edit)
    {
        edit->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            m_pressed = true;
            m_pressPos = e->position();
            return true;
        }
        case QEvent::MouseMove:
            return m_pressed || (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton);
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            const bool tap = m_pressed && (e->position() - m_pressPos).manhattanLength() <= TapGuard::kTapSlop
                && m_edit && m_edit->viewport()->rect().contains(e->position().toPoint());
            m_pressed = false;
            if (tap) {
                m_edit->setFocus(Qt::MouseFocusReason);
                m_edit->setTextCursor(m_edit->cursorForPosition(e->position().toPoint()));
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    QPointer<QTextEdit> m_edit;
    QPointF m_pressPos;
    bool m_pressed = false;
};

bool keepsOwnGestures(const QAbstractScrollArea *area)
{
    if (qobject_cast<const PagingScrollArea *>(area))
        return true;
    if (area->inherits("SyncedTitleBar"))
        return true;
    // Scrolls by the line, not the point: it keeps the desktop's drag.
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(area); edit && !edit->isReadOnly())
        return true;
    // Popups of combo boxes and completers.
    const QWidget *window = area->window();
    if (window && (window->windowType() == Qt::Popup || window->inherits("QComboBoxPrivateContainer")))
        return true;
    return false;
}

// The scroller moves the content on its own clock, not on each move: a
// quick drag whose release comes before its first tick (a press that made a
// button repaint lets the moves pile up) would leave the list where it was.
// Such a drag moves the list by the finger's travel, and flicks on when it
// was quick.
void applyDroppedDrag(QAbstractScrollArea *area)
{
    const Pointer &p = pointer();
    QPointF travel = p.lastGlobal - p.pressGlobal;
    const qreal length = travel.manhattanLength();
    if (length <= TapGuard::kTapSlop)
        return;
    // The scroller keeps the start distance back from every drag; so here.
    travel -= travel * (TapGuard::kTapSlop / length);
    QScrollBar *vertical = area->verticalScrollBar();
    QScrollBar *horizontal = area->horizontalScrollBar();
    const bool down = qAbs(travel.y()) >= qAbs(travel.x());
    QScrollBar *bar = down ? vertical : horizontal;
    if (bar->maximum() <= bar->minimum())
        return;
    const qreal along = down ? travel.y() : travel.x();
    bar->setValue(bar->value() - qRound(along));
    const qint64 ms = qMax<qint64>(16, p.sincePress.elapsed());
    if (ms > 250)
        return;
    // A flick: on by about a quarter second of its speed, eased out.
    const int extent = down ? area->viewport()->height() : area->viewport()->width();
    const qreal onward = qBound<qreal>(-1.5 * extent, along / qreal(ms) * 250, 1.5 * extent);
    const int target = qBound(bar->minimum(), bar->value() - qRound(onward), bar->maximum());
    QScroller *scroller = QScroller::scroller(area->viewport());
    const QPointF to = down ? QPointF(horizontal->value(), target) : QPointF(target, vertical->value());
    scroller->scrollTo(to, 600);
}

qreal metresFor(qreal points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->physicalDotsPerInch() : 96;
    return points / qMax<qreal>(1, dpi) * 0.0254;
}
} // namespace

void PhoneScrolling::install()
{
    static QPointer<PhoneScrolling> installed;
    if (installed || !qApp)
        return;
    installed = new PhoneScrolling(qApp);
    qApp->installEventFilter(installed);
    TapGuard::install();
}

bool PhoneScrolling::isEnabled(const QAbstractScrollArea *area)
{
    return area && area->viewport()->property(kKinetic).toBool();
}

bool PhoneScrolling::enable(QAbstractScrollArea *area)
{
    if (!area || keepsOwnGestures(area))
        return false;
    QWidget *viewport = area->viewport();
    if (viewport->property(kKinetic).toBool())
        return true;
    viewport->setProperty(kKinetic, true);
    TapGuard::install();
    // The scroll follows the finger by the point, not by the row.
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }

    // One gesture per target: the left button. Touches on these widgets
    // reach it as the mouse events Qt makes of them.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties props = scroller->scrollerProperties();
    // Presses reach the widgets at once (taps stay quick); a drag ends them
    // without a tap (below).
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    props.setScrollMetric(QScrollerProperties::DragStartDistance, metresFor(TapGuard::kTapSlop));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    props.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.5);
    props.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(props);
    QPointer<QAbstractScrollArea> guarded(area);
    QObject::connect(scroller, &QScroller::stateChanged, viewport, [viewport, guarded](QScroller::State state) {
        const bool unapplied = viewport->property(kDragUnapplied).toBool();
        viewport->setProperty(kDragUnapplied, state == QScroller::Dragging);
        if (state == QScroller::Dragging)
            TapGuard::cancelPress();
        else if (state == QScroller::Inactive && unapplied && guarded)
            // After the scroller has finished with the release.
            QTimer::singleShot(0, guarded, [guarded] {
                if (guarded)
                    applyDroppedDrag(guarded);
            });
    });
    viewport->installEventFilter(new StartCheck(viewport));
    if (isTextBox(area))
        new TextDrag(static_cast<QTextEdit *>(area));
    return true;
}

bool PhoneScrolling::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        Pointer &p = pointer();
        if (event->type() == QEvent::MouseButtonPress) {
            p.pressGlobal = e->globalPosition();
            p.sincePress.start();
        }
        p.lastGlobal = e->globalPosition();
        return false;
    }
    default:
        break;
    }
    if (event->type() == QEvent::Polish) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched)) {
            // The bars stay in place (wheel and code still move them), unseen.
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            enable(area);
        }
    }
    return QObject::eventFilter(watched, event);
}
