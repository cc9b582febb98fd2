#pragma once

#include "platform/PaintedRowDelegate.h"
#include "platform/StyledText.h"

// One favourite, painted: picture, name, points and whether it is in stock.
class KVTCareGoodsCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 100;

    // "%@  积分", the four characters after the number at 12 px.
    static StyledText gradesText(const QString &score);
    // "库存量: 无货" when the stock reads below one piece, else
    // "库存量: 有货" with "有货" in dark grey.
    static StyledText stockText(const QString &stock);

    explicit KVTCareGoodsCell(QAbstractItemView *view);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
