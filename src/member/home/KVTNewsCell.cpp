/*
 * Gives the news row its 80-point height and its per-row look, and builds the bare news list that
 * the tab pages fill.
 */
#include "member/home/KVTNewsCell.h"

#include <QListView>

KVTNewsCell::KVTNewsCell(QAbstractItemView *view)
    : KVTNewsDetialXibCell(view, kRowHeight)
{
}

KVTNewsDetialXibCell::Look KVTNewsCell::lookFor(int row)
{
    // Rows 0, 1 and 2 get the mark and a title at 43. Row 3 onward, and any negative row, get
    // kMarginLeft with no mark.
    if (row >= 0 && row < kMarkedRows)
        return {true, kMarkedTitleLeft};
    return {false, kMarginLeft};
}

QListView *KVTNewsCell::makeList(QWidget *parent)
{
    auto *news = new QListView(parent);
    news->setObjectName(QStringLiteral("newsTableView"));
    news->setFrameShape(QFrame::NoFrame);
    news->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    news->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    news->setSelectionMode(QAbstractItemView::NoSelection);
    news->setFocusPolicy(Qt::NoFocus);
    news->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list stays at zero height until showNews sets it to 80 times its rows, so an empty list
    // takes no room on the page.
    news->setFixedHeight(0);
    return news;
}
