#pragma once

#include "mall/orders/KVTMyOderModel.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/StyledText.h"

// The parcel row of the logistics page: order, product, carrier and
// waybill number. Rows carry a Row value.
class KVTLogisticDetailCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    struct Row
    {
        KVTMyOderModel model;
        QString channel;
        QString courierNum;
    };
    static constexpr int kRowHeight = 200;

    explicit KVTLogisticDetailCell(QAbstractItemView *view);
    static StyledText logisticNameText(const QString &courierNum);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
Q_DECLARE_METATYPE(KVTLogisticDetailCell::Row)
