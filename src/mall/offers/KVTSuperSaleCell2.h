#pragma once

#include "platform/PaintedRowDelegate.h"

// The preference pictures of the special sale (KVTBanner rows, 110 high,
// the picture only) and their section title "优选活动" (a text row).
class KVTSuperSaleCell2 : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 110;
    static constexpr int kTitleHeight = 50;

    explicit KVTSuperSaleCell2(QAbstractItemView *view);

    static bool isTitle(const QModelIndex &index);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
