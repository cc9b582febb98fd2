#pragma once

#include "platform/PaintedRowDelegate.h"

// A goods row of the mall lists, painted: the picture ("商品详情@2" until it
// arrives), the name in up to two lines and the points. Rows hold
// KVTProductModel records; a tap anywhere reports rowTapped.
class KVTGoodsRowCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 100;

    explicit KVTGoodsRowCell(QAbstractItemView *view);

    // Where the row's parts are drawn inside a row at rect.
    static QRect pictureRect(const QRect &rect);
    static QRect titleRect(const QRect &rect);
    static QRect pointsRect(const QRect &rect);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
