#pragma once

#include "platform/PaintedRowDelegate.h"
#include "platform/StyledText.h"

// The featured offer of the special sale (a KVTProductModel), painted:
// picture, name, "%@积分", its own countdown, and two buttons reported as
// regionTapped with "detialClick" (the product) and "moreBtnClick" (the
// rush page).
class KVTSuperSaleCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 173;

    explicit KVTSuperSaleCell(QAbstractItemView *view);

    static QString pointText(const QString &score);
    static QRect detailButtonRect(const QRect &rect);
    static QRect moreButtonRect(const QRect &rect);
    static QRect timeRect(const QRect &rect);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;
};
