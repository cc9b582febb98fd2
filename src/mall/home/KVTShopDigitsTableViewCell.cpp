/*
 * Paints each category block row: a title band with the block name and "更多 >", then three product
 * pictures. One large picture fills half the width, and two small ones are stacked beside it; the
 * large one's side alternates from row to row. pictureRect fixes the layout for both paintRow and
 * hitRegions, so taps line up with the pictures. A picture is drawn from the loader's cache when
 * it is there, otherwise from a bundled placeholder, and the loader's callback repaints the list.
 * The title region reports goodsListView, and each picture reports showProductDetails with its
 * tag.
 */
#include "mall/home/KVTShopDigitsTableViewCell.h"

#include "mall/facade/KVTModuleProductModel.h"
#include "mall/home/KVTPointMarketController.h"
#include "mall/facade/KVTProCategoryModel.h"
#include "platform/NamedImage.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QVariantMap>

KVTShopDigitsTableViewCell::KVTShopDigitsTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QString KVTShopDigitsTableViewCell::reuseIdentifier(int section)
{
    // Even rows put the large picture on the left and odd rows on the right; row 2, the first
    // block, is even.
    return section % 2 == 0 ? QStringLiteral("shopDigitals") : QStringLiteral("shopDigitals1");
}

QRect KVTShopDigitsTableViewCell::titleRect(const QRect &rect)
{
    // The title band starts just below the top spacing strip.
    return QRect(rect.left(), rect.top() + KVTPointMarketController::kSectionSpacing, rect.width(), kTitleHeight);
}

QRect KVTShopDigitsTableViewCell::pictureRect(const QRect &rect, int section, int i)
{
    // Example, 375 px wide: half is 187. With the large picture on the left it spans 0..186 and
    // the small ones 188..374. On the right, the large one spans 188..374 and the small ones
    // 0..186. Either way a 1 px gap stays at x 187.
    const int top = titleRect(rect).bottom() + 1;
    const int bottom = rect.bottom() - KVTPointMarketController::kSectionSpacing;
    const int height = bottom - top + 1;
    const int half = rect.width() / 2;
    const bool largeOnLeft = reuseIdentifier(section) == QLatin1String("shopDigitals");
    const int largeLeft = largeOnLeft ? rect.left() : rect.left() + rect.width() - half;
    const int smallLeft = largeOnLeft ? rect.left() + half + 1 : rect.left();
    const int smallWidth = rect.width() - half - 1;
    // The two small pictures split the height with a gap of at least one row. Example: a height of
    // 121 gives 60, with the top one ending at top+59 and the lower one starting at top+61.
    const int smallHeight = (height - 1) / 2;
    switch (i) {
    case 0:
        return QRect(largeLeft, top, half, height);
    case 1:
        return QRect(smallLeft, top, smallWidth, smallHeight);
    default:
        return QRect(smallLeft, bottom - smallHeight + 1, smallWidth, smallHeight);
    }
}

QString KVTShopDigitsTableViewCell::pictureUrl(const KVTProCategoryModel &block, int i)
{
    const QList<KVTModuleProductModel> products = block.productsAs<KVTModuleProductModel>();
    // Only the first kPictureCount products are used. With fewer products, the later slots get no
    // URL and show their placeholder.
    if (i < 0 || i >= kPictureCount || i >= products.size())
        return QString();
    // The large picture uses pic1url, and the two small ones use pic2url.
    return i == 0 ? products.at(i).pic1url : products.at(i).pic2url;
}

QString KVTShopDigitsTableViewCell::placeholderName(int i)
{
    return i == 0 ? QStringLiteral("手机数码@2") : QStringLiteral("手机数码2@2");
}

void KVTShopDigitsTableViewCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // The row's block arrives as a variant under RowRole.
    const auto block = index.data(RowListModel::RowRole).value<KVTProCategoryModel>();
    const int section = index.row();
    const int spacing = KVTPointMarketController::kSectionSpacing;
    painter->fillRect(rect.adjusted(0, spacing, 0, -spacing), Qt::white);

    const QRect title = titleRect(rect);
    QFont font = painter->font();
    font.setPixelSize(15);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QColor(53, 53, 53));
    // The name stops 70 px short of the right edge, leaving room for the "more" text, and is
    // elided there.
    const QRect nameRect = title.adjusted(12, 0, -70, 0);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(block.name, Qt::ElideRight, nameRect.width()));
    font.setBold(false);
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(QColor(150, 150, 150));
    painter->drawText(title.adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("更多 >"));

    // The separators show through the gaps between the pictures.
    const QColor line(226, 226, 228);
    painter->fillRect(QRect(rect.left(), title.bottom(), rect.width(), 1), line);
    for (int i = 0; i < kPictureCount; ++i) {
        const QRect slot = pictureRect(rect, section, i);
        painter->fillRect(slot, Qt::white);
        const QString url = pictureUrl(block, i);
        QPixmap pixmap;
        if (!url.isEmpty()) {
            // The guard lets a late callback skip the repaint once the list is gone.
            QPointer<QAbstractItemView> list = view();
            // Decoded for the slot it is drawn in.
            pixmap = RemoteImageLoader::shared()->pixmapIfCached(
                url, slot.adjusted(6, 6, -6, -6).size(), const_cast<KVTShopDigitsTableViewCell *>(this), [list] {
                    if (list)
                        list->viewport()->update();
                });
        }
        // A missing or not yet cached picture falls back to the bundled placeholder for its slot.
        if (pixmap.isNull())
            pixmap = NamedImage::pixmap(placeholderName(i));
        if (!pixmap.isNull()) {
            const QRect inner = slot.adjusted(6, 6, -6, -6);
            // Scaled to fit inside a 6 px inset, keeping its aspect ratio, and centred there.
            const QSize fitted = pixmap.size().scaled(inner.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), fitted);
            target.moveCenter(inner.center());
            painter->drawPixmap(target, pixmap);
        }
    }
    const QRect first = pictureRect(rect, section, 0);
    const QRect second = pictureRect(rect, section, 1);
    // The vertical line goes in the 1 px gap beside the large picture, on whichever side it sits:
    // x 187 in the 375 px example in both layouts.
    const int splitX = first.left() < second.left() ? first.right() + 1 : first.left() - 1;
    painter->fillRect(QRect(splitX, first.top(), 1, first.height()), line);
    // The horizontal line sits just under the upper small picture.
    painter->fillRect(QRect(second.left(), second.bottom() + 1, second.width(), 1), line);
}

int KVTShopDigitsTableViewCell::rowHeight(const QModelIndex &, int) const
{
    // kRowHeight plus the 5 px spacing strip above and below.
    return kRowHeight + 2 * KVTPointMarketController::kSectionSpacing;
}

QList<PaintedRowDelegate::HitRegion> KVTShopDigitsTableViewCell::hitRegions(const QRect &rect,
                                                                            const QModelIndex &index) const
{
    QList<HitRegion> regions;
    // The title band opens the block's list. Each picture carries kFirstButtonTag + i, which
    // showProductDetails turns back into a product position.
    regions.append({titleRect(rect), QVariantMap{{QStringLiteral("action"), QStringLiteral("goodsListView")}}});
    for (int i = 0; i < kPictureCount; ++i) {
        regions.append({pictureRect(rect, index.row(), i),
                        QVariantMap{{QStringLiteral("action"), QStringLiteral("showProductDetails")},
                                    {QStringLiteral("tag"), kFirstButtonTag + i}}});
    }
    return regions;
}
