#pragma once

#include "platform/PaintedRowDelegate.h"

// The first row of the city list: the province the cities belong to.
class KVTAdressHeaderCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    // Paints only the given row of the view, leaving the view's delegate
    // for the other rows as it was.
    KVTAdressHeaderCell(QAbstractItemView *view, int row);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &, int) const override { return kHeight; }
};
