#pragma once

#include "platform/PaintedRowDelegate.h"

#include <QString>

struct KVTProCategoryModel;

// One category block of the mall home: its name with the way to the
// category's goods list, and three pictures of its first three products.
// Even sections are laid out as "shopDigitals" (large picture left), odd
// ones as "shopDigitals1" (large picture right). The row's value is the
// block's KVTProCategoryModel.
class KVTShopDigitsTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 235;
    static constexpr int kTitleHeight = 40;
    static constexpr int kPictureCount = 3;
    static constexpr int kFirstButtonTag = 10001;

    explicit KVTShopDigitsTableViewCell(QAbstractItemView *view);

    static QString reuseIdentifier(int section);
    // Picture slot i (0-based) of the block in section, drawn at rect.
    static QRect pictureRect(const QRect &rect, int section, int i);
    static QRect titleRect(const QRect &rect);
    // What slot i shows: the picture of the product at i, so a tap on the
    // slot opens the product it shows.
    static QString pictureUrl(const KVTProCategoryModel &block, int i);
    static QString placeholderName(int i);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;
};
