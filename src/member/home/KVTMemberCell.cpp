/*
 * Paints each member-service item as a white tile with its remote picture inset by kSpacing. Each
 * item is 180 wide, kItemWidth plus kSpacing, and as tall as the list's viewport.
 */
#include "member/home/KVTMemberCell.h"

#include "platform/RowListModel.h"

#include <QAbstractItemView>
#include <QPainter>

KVTMemberCell::KVTMemberCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QSize KVTMemberCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int height = view() ? view()->viewport()->height() : 0;
    // The extra kSpacing in the width keeps items 10 apart: 170 + 10 = 180 each. The height drops
    // to 0 when rowHeight does, that is with no view or with a zero-high viewport.
    return QSize(kItemWidth + kSpacing, rowHeight(index, kItemWidth + kSpacing) > 0 ? height : 0);
}

int KVTMemberCell::rowHeight(const QModelIndex &, int) const
{
    return view() ? view()->viewport()->height() : 0;
}

QRect KVTMemberCell::imageRect(const QRect &rect)
{
    // The inset is kSpacing at the left and at both top and bottom. A 160-high rect gives a 170 by
    // 140 picture, and anything under 20 high gives height 0 instead of a negative one.
    return QRect(rect.left() + kSpacing, rect.top() + kSpacing, kItemWidth, qMax(0, rect.height() - 2 * kSpacing));
}

void KVTMemberCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    painter->fillRect(rect, Qt::white);
    drawRemoteImage(painter, imageRect(rect), index.data(RowListModel::RowRole).toString());
}
