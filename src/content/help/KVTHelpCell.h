#pragma once

#include "platform/PaintedRowDelegate.h"

// A question row of the help centre: the question's title and a chevron.
class KVTHelpCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit KVTHelpCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
