#pragma once

#include "platform/PaintedRowDelegate.h"

// One exchange record, painted: product name, date and time of the
// exchange, points spent and pieces, each as the service sent it.
class KVTConvertRecordCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;

    explicit KVTConvertRecordCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
