#pragma once

#include "platform/PaintedRowDelegate.h"

// One points activity: its picture, 145 points high, under a 6.75-point gap.
class KVTActivityListCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 145;
    static constexpr qreal kGap = 6.75;

    explicit KVTActivityListCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
