#pragma once

#include "mall/product/KVTGoodsRowCell.h"

// The rows of the browser's right list: a second-level category
// (KVTProCategoryModel) is its section header, 40 high, its name at 15 px;
// a product (KVTProductModel) is a goods row.
class KVTGoodsCategoryGoodTableViewCell : public KVTGoodsRowCell
{
    Q_OBJECT
public:
    static constexpr int kSectionHeaderHeight = 40;

    explicit KVTGoodsCategoryGoodTableViewCell(QAbstractItemView *view);

    static bool isSectionHeader(const QModelIndex &index);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
