#pragma once

#include "platform/PaintedRowDelegate.h"

// One member-service picture of the horizontal row, painted from its
// address; nothing is drawn until it has arrived.
class KVTMemberCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kItemWidth = 170;
    static constexpr int kSpacing = 10;

    explicit KVTMemberCell(QAbstractItemView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where the picture of an item at rect goes.
    static QRect imageRect(const QRect &rect);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
