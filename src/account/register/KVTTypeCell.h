#pragma once

#include "platform/PaintedRowDelegate.h"

// A row of the document-type drop-down: the type's name (a QString row).
class KVTTypeCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit KVTTypeCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
