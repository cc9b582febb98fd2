/*
 * Paints the rows of the right goods list. A row holding a KVTProCategoryModel is drawn here as a
 * 40 px section header. Every other row keeps KVTGoodsRowCell's height and painting.
 */
#include "mall/browse/KVTGoodsCategoryGoodTableViewCell.h"

#include "mall/facade/KVTProCategoryModel.h"
#include "platform/RowListModel.h"

#include <QPainter>

KVTGoodsCategoryGoodTableViewCell::KVTGoodsCategoryGoodTableViewCell(QAbstractItemView *view)
    : KVTGoodsRowCell(view)
{
}

bool KVTGoodsCategoryGoodTableViewCell::isSectionHeader(const QModelIndex &index)
{
    // The decision rests only on the type stored under RowRole, never on the row's position.
    return index.data(RowListModel::RowRole).metaType() == QMetaType::fromType<KVTProCategoryModel>();
}

int KVTGoodsCategoryGoodTableViewCell::rowHeight(const QModelIndex &index, int width) const
{
    return isSectionHeader(index) ? kSectionHeaderHeight : KVTGoodsRowCell::rowHeight(index, width);
}

void KVTGoodsCategoryGoodTableViewCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    if (!isSectionHeader(index)) {
        KVTGoodsRowCell::paintRow(p, rect, index);
        return;
    }
    const auto category = index.data(RowListModel::RowRole).value<KVTProCategoryModel>();
    p->fillRect(rect, Qt::white);
    p->setFont(font(15));
    p->setPen(QColor(53, 53, 53));
    // The label starts 10 px from the left and 15 px down, is 20 px high, and is cut with an
    // ellipsis at its width.
    const QRect label(rect.x() + 10, rect.y() + 15, rect.width() - 10, 20);
    p->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(category.name, Qt::ElideRight, label.width()));
}
