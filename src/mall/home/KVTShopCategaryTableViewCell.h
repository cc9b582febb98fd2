#pragma once

#include "platform/PaintedRowDelegate.h"

#include <QList>
#include <QString>

// The mall home's shortcut row: category browser, time-limited rush,
// high-quality goods and my orders. A tap reports the action's name.
class KVTShopCategaryTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 86;

    struct Shortcut
    {
        QString action; // "goodsCategary", "timeLimitRush", "highQualitySquare", "myOrders"
        QString title;
        QString image;
    };
    static const QList<Shortcut> &shortcuts();

    explicit KVTShopCategaryTableViewCell(QAbstractItemView *view);

    // Where shortcut i sits in a row drawn at rect.
    static QRect shortcutRect(const QRect &rect, int i);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;
};
