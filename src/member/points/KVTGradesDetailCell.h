#pragma once

#include "platform/PaintedRowDelegate.h"

// One ledger entry, painted: description and date on the left, kind and
// points on the right, each as the service sent it.
class KVTGradesDetailCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    explicit KVTGradesDetailCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
