#pragma once

#include "platform/PaintedRowDelegate.h"

// A top-level category of the browser's left list, painted: the marked one
// on white with a blue marker and blue title, the others on grey.
// Rows hold KVTProCategoryModel records.
class KVTGoodsCategoryTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static const QColor kSelectedTitle;
    static const QColor kTitle;

    explicit KVTGoodsCategoryTableViewCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
