#pragma once

#include "platform/PaintedRowDelegate.h"

// A service picture of the service tab (rows of KVTBanner): the picture,
// or "活动@2" until it has arrived, with its title over it. 126 high.
class KVTServersCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 126;

    explicit KVTServersCell(QAbstractItemView *view);

    // Where a row's picture and title go.
    static QRect backImageRect(const QRect &rect);
    static QRect titleLabelRect(const QRect &rect);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
