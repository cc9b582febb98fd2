/*
 * Paints one grey header row of a list view with the row's own text, installed for that row alone.
 */
#include "mall/address/KVTAdressHeaderCell.h"

#include "platform/RowListModel.h"

#include <QAbstractItemView>
#include <QPainter>

// Built without a parent, then parented to the view so the view deletes it, since
// setItemDelegateForRow does not take ownership of the delegate.
KVTAdressHeaderCell::KVTAdressHeaderCell(QAbstractItemView *view, int row)
    : PaintedRowDelegate(nullptr)
{
    setParent(view);
    view->setItemDelegateForRow(row, this);
}

void KVTAdressHeaderCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    painter->fillRect(rect, QColor(245, 245, 245));
    QFont f;
    f.setPixelSize(14);
    painter->setFont(f);
    painter->setPen(QColor(153, 153, 153));
    painter->drawText(rect.adjusted(15, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(RowListModel::RowRole).toString());
}
