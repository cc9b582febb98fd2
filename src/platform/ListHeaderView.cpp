/*
 * Keeps one helper per list, parented to the list and found again by of(), that places a header
 * widget in the list's viewport at the content top. place() follows scroll value changes and
 * viewport resizes. roomAbove() and rowRect() report the height reserved above the first top-level
 * row.
 */
#include "platform/ListHeaderView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QListView>
#include <QScrollBar>

ListHeaderView::ListHeaderView(QAbstractItemView *list)
    : QObject(list)
    , m_list(list)
    , m_viewport(list->viewport())
{
    list->viewport()->installEventFilter(this);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ListHeaderView::place);
}

ListHeaderView *ListHeaderView::of(const QAbstractItemView *list)
{
    // Direct children only, so a helper belonging to a nested list is never taken for this list's.
    return list ? list->findChild<ListHeaderView *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ListHeaderView::set(QAbstractItemView *list, QWidget *header, int height)
{
    if (!list)
        return;
    ListHeaderView *self = of(list);
    if (!self) {
        // Removing a header from a list that never had one makes no helper.
        if (!header)
            return;
        self = new ListHeaderView(list);
    }
    // Setting the same header again keeps it; a different one is hidden and deleted later.
    if (self->m_header && self->m_header != header) {
        self->m_header->hide();
        self->m_header->deleteLater();
    }
    self->m_header = header;
    self->m_height = header ? height : 0;
    if (header) {
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The first row is taller than the others.
        if (auto *rows = qobject_cast<QListView *>(list))
            rows->setUniformItemSizes(false);
        header->setParent(list->viewport());
        // Placed before showing, so it never appears at a stale position.
        self->place();
        header->show();
    }
    // The first row's height changes with the room above it.
    list->doItemsLayout();
    self->place();
}

QWidget *ListHeaderView::headerOf(const QAbstractItemView *list)
{
    const ListHeaderView *self = of(list);
    return self ? self->m_header.data() : nullptr;
}

int ListHeaderView::roomAbove(const QAbstractItemView *list, const QModelIndex &index)
{
    // Only top-level row 0 gets room; child rows in a tree return 0.
    if (index.row() != 0 || index.parent().isValid())
        return 0;
    const ListHeaderView *self = of(list);
    return self && self->m_header ? self->m_height : 0;
}

QRect ListHeaderView::rowRect(const QAbstractItemView *list, const QModelIndex &index)
{
    // Example: visualRect (0,0,320,100) with a 60-point header gives (0,60,320,40).
    return list ? list->visualRect(index).adjusted(0, roomAbove(list, index), 0, 0) : QRect();
}

bool ListHeaderView::eventFilter(QObject *watched, QEvent *event)
{
    // Matched by pointer against the stored viewport.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        place();
    return QObject::eventFilter(watched, event);
}

void ListHeaderView::place()
{
    if (!m_header || !m_list)
        return;
    // Rows start at the top of the content, so the header sits where the
    // content's top is.
    m_header->setGeometry(0, -m_list->verticalScrollBar()->value(), m_list->viewport()->width(), m_height);
}
