#include "platform/PhoneScrolling.h"

#include "platform/PagingScrollArea.h"
#include "platform/TapGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>

namespace {
const char *const kKinetic = "kvtKinetic";

// Refuses a scroll that would start on a widget following vertical drags
// itself (a wheel, a gesture grid); one for every viewport.
class StartCheck : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
        return false;
    }
};

bool keepsOwnGestures(const QAbstractScrollArea *area)
{
    if (qobject_cast<const PagingScrollArea *>(area))
        return true;
    if (area->inherits("SyncedTitleBar"))
        return true;
    // Dragging in a text field selects text.
    if (auto *edit = qobject_cast<const QTextEdit *>(area); edit && !edit->isReadOnly())
        return true;
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(area); edit && !edit->isReadOnly())
        return true;
    // Popups of combo boxes and completers.
    const QWidget *window = area->window();
    if (window && (window->windowType() == Qt::Popup || window->inherits("QComboBoxPrivateContainer")))
        return true;
    return false;
}

bool isSideways(const QAbstractScrollArea *area)
{
    auto *list = qobject_cast<const QListView *>(area);
    return list && list->flow() == QListView::LeftToRight && !list->isWrapping();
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
    const bool sideways = isSideways(area);
    // Presses reach the widgets at once (taps stay quick); a drag ends them
    // without a tap (below).
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    props.setScrollMetric(QScrollerProperties::DragStartDistance, metresFor(TapGuard::kTapSlop));
    // A list bounces also when it is shorter than its view, so it can be pulled.
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(sideways ? QScrollerProperties::OvershootAlwaysOff
                                                       : QScrollerProperties::OvershootAlwaysOn));
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(sideways ? QScrollerProperties::OvershootWhenScrollable
                                                       : QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    props.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.5);
    props.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(props);
    QObject::connect(scroller, &QScroller::stateChanged, viewport, [](QScroller::State state) {
        if (state == QScroller::Dragging)
            TapGuard::cancelPress();
    });
    viewport->installEventFilter(new StartCheck(viewport));
    return true;
}

bool PhoneScrolling::eventFilter(QObject *watched, QEvent *event)
{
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
