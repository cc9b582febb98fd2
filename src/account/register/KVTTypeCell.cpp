/*
 * Paints each row of the document-type drop-down as a white strip with the row's name on one line,
 * at a fixed 44-pixel height.
 */
#include "account/register/KVTTypeCell.h"

#include "platform/RowListModel.h"

#include <QPainter>

KVTTypeCell::KVTTypeCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTTypeCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTTypeCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    // textL: the name, as one plain line.
    const QString name = index.data(RowListModel::RowRole).toString();
    p->save();
    p->fillRect(rect, Qt::white);
    p->setFont(font(14));
    p->setPen(QColor(53, 53, 53));
    // Insets of 8 on the left and 4 on the right keep the text off the row edges.
    p->drawText(rect.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
    p->restore();
}
