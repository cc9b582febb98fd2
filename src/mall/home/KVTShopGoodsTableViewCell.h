#pragma once

#include "platform/PaintedRowDelegate.h"

#include <QString>

class StyledText;

// The mall home's popular-goods row: one item view per product (picture,
// name, title, points), tappable with tags 2001, 2002, ... in item order.
// The row's value is the list of KVTProductModel in answer order.
class KVTShopGoodsTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 230;
    static constexpr int kItemCount = 3;
    static constexpr int kFirstButtonTag = 2001;

    explicit KVTShopGoodsTableViewCell(QAbstractItemView *view);

    // Item view i (0-based) of a row drawn at rect.
    static QRect itemRect(const QRect &rect, int i);
    static QRect pictureRect(const QRect &rect, int i);
    // "<score> 积分": the number at 15 pixels, "积分" at 12.
    static StyledText scoreText(const QString &score);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;
};
