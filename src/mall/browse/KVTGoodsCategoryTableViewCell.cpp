/*
 * Paints each left-list row from its KVTProCategoryModel record, every row 50 px high. The whole
 * look depends on the record's isSelected flag: white background, side marker and blue text when
 * it is set, grey otherwise.
 */
#include "mall/browse/KVTGoodsCategoryTableViewCell.h"

#include "mall/facade/KVTProCategoryModel.h"
#include "platform/RowListModel.h"

#include <QPainter>

const QColor KVTGoodsCategoryTableViewCell::kSelectedTitle(28, 181, 242);
const QColor KVTGoodsCategoryTableViewCell::kTitle(53, 53, 53);

KVTGoodsCategoryTableViewCell::KVTGoodsCategoryTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTGoodsCategoryTableViewCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTGoodsCategoryTableViewCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto category = index.data(RowListModel::RowRole).value<KVTProCategoryModel>();
    const bool selected = category.isSelected;
    p->fillRect(rect, selected ? QColor(Qt::white) : QColor(241, 242, 246));
    // The marker is 3 px wide and inset 12 px at the top and bottom, so a 50 px row gets a 26 px
    // bar.
    if (selected)
        p->fillRect(rect.x(), rect.y() + 12, 3, rect.height() - 24, kSelectedTitle); // selectView
    p->setFont(font(14));
    p->setPen(selected ? kSelectedTitle : kTitle);
    // The title is centred between an 8 px left inset and a 6 px right inset.
    const QRect title = rect.adjusted(8, 0, -6, 0);
    p->drawText(title, Qt::AlignCenter, p->fontMetrics().elidedText(category.name, Qt::ElideRight, title.width()));
    // A 1 px separator is drawn on the rect's bottom line.
    p->fillRect(rect.x(), rect.bottom(), rect.width(), 1, QColor(226, 226, 228));
}
