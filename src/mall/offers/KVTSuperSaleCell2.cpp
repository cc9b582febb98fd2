/*
 * Paints two kinds of rows in one list, told apart by the type of the stored value. A QString row
 * is a 50-high section title in dark text. Any other row is read as a KVTBanner and drawn as a
 * 110-high picture, inset 10 at the sides and 5 at the top and bottom.
 */
#include "mall/offers/KVTSuperSaleCell2.h"

#include "platform/RowListModel.h"
#include "ui/KVTBanner.h"

#include <QPainter>

KVTSuperSaleCell2::KVTSuperSaleCell2(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

bool KVTSuperSaleCell2::isTitle(const QModelIndex &index)
{
    // Any value that is not a QString counts as a picture row, an invalid QVariant included.
    return index.data(RowListModel::RowRole).metaType() == QMetaType::fromType<QString>();
}

int KVTSuperSaleCell2::rowHeight(const QModelIndex &index, int) const
{
    return isTitle(index) ? kTitleHeight : kRowHeight;
}

void KVTSuperSaleCell2::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    p->fillRect(rect, Qt::white);
    if (isTitle(index)) {
        p->setFont(font(16));
        p->setPen(QColor(53, 53, 53));
        p->drawText(QRect(rect.x() + 10, rect.y() + 15, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(RowListModel::RowRole).toString());
        return;
    }
    const auto picture = index.data(RowListModel::RowRole).value<KVTBanner>();
    drawRemoteImage(p, rect.adjusted(10, 5, -10, -5), picture.imageUrl);
}
