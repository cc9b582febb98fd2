#pragma once

#include "platform/PaintedRowDelegate.h"

// A row of the province and city lists: one line of text, the name of the
// row's province or city.
class KVTAdressCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    explicit KVTAdressCell(QAbstractItemView *view);

    // The text a row shows: a province's or a city's name.
    static QString textL(const QModelIndex &index);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &, int) const override { return kHeight; }
};
