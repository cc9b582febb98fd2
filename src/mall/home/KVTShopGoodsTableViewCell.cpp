/*
 * Paints the mall home's popular-goods row: a white band titled "人气商品", then up to three bordered
 * item slots side by side, each with a product picture, name, title and points. All geometry comes
 * from the static itemRect and pictureRect. Both paintRow and hitRegions go through them, so taps
 * land on the slots as drawn. Pictures come from the shared remote image loader's cache; on a miss
 * a bundled image is drawn and the loader repaints the list once the picture arrives.
 */
#include "mall/home/KVTShopGoodsTableViewCell.h"

#include "mall/home/KVTPointMarketController.h"
#include "mall/facade/KVTProductModel.h"
#include "platform/NamedImage.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "platform/StyledText.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {
constexpr int kTitleHeight = 34;
constexpr int kGap = 8;
const QColor kBorder(226, 226, 228);
const QColor kScore(255, 120, 47);
} // namespace

KVTShopGoodsTableViewCell::KVTShopGoodsTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QRect KVTShopGoodsTableViewCell::itemRect(const QRect &rect, int i)
{
    const int spacing = KVTPointMarketController::kSectionSpacing;
    const QRect content = rect.adjusted(0, spacing, 0, -spacing);
    // Three slots share the width left after four gaps. For a 375-pixel row, (375 − 32) / 3 = 114,
    // so slots start at 8, 130 and 252, and the division's remainder widens the right edge's gap
    // to 9.
    const int width = (content.width() - (kItemCount + 1) * kGap) / kItemCount;
    const int top = content.top() + kTitleHeight;
    // Height runs from under the title to kGap above the content's bottom; the +1 is there because
    // QRect::bottom() is the last pixel row, not one past it.
    return QRect(content.left() + kGap + i * (width + kGap), top, width, content.bottom() - kGap - top + 1);
}

QRect KVTShopGoodsTableViewCell::pictureRect(const QRect &rect, int i)
{
    const QRect item = itemRect(rect, i);
    // A square inset 4 pixels on the left, top and right of the slot, 106 pixels for a 114-wide
    // slot; the text lines stack beneath it.
    const int side = item.width() - 8;
    return QRect(item.left() + 4, item.top() + 4, side, side);
}

StyledText KVTShopGoodsTableViewCell::scoreText(const QString &score)
{
    StyledText text;
    text.append(score, kScore, 15).append(QStringLiteral(" "), kScore, 15).append(QStringLiteral("积分"), kScore, 12);
    return text;
}

void KVTShopGoodsTableViewCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const int spacing = KVTPointMarketController::kSectionSpacing;
    const QRect content = rect.adjusted(0, spacing, 0, -spacing);
    // Only the content is filled; the spacing bands above and below keep whatever the view paints
    // behind the row.
    painter->fillRect(content, Qt::white);

    QFont font = painter->font();
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(53, 53, 53));
    painter->drawText(QRect(content.left() + 12, content.top(), content.width() - 24, kTitleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("人气商品"));

    const QVariantList products = index.data(RowListModel::RowRole).toList();
    // Slots past the product count stay empty, and products after the third are not drawn.
    for (int i = 0; i < kItemCount && i < products.size(); ++i) {
        const auto product = products.at(i).value<KVTProductModel>();
        const QRect item = itemRect(rect, i);
        painter->setPen(QPen(kBorder, 0.5));
        painter->setBrush(Qt::NoBrush);
        // The half-pixel pen is moved a quarter pixel inward so the hairline sits inside the slot
        // instead of straddling its edge.
        painter->drawRect(QRectF(item).adjusted(0.25, 0.25, -0.25, -0.25));

        const QRect picture = pictureRect(rect, i);
        // The repaint callback can run after the view is gone; the QPointer is null then and no
        // update is made.
        QPointer<QAbstractItemView> list = view();
        QPixmap pixmap = RemoteImageLoader::shared()->pixmapIfCached(
            product.pic1url, picture.size(), const_cast<KVTShopGoodsTableViewCell *>(this), [list] {
                if (list)
                    list->viewport()->update();
            });
        if (pixmap.isNull())
            pixmap = NamedImage::pixmap(QStringLiteral("人气商品@2"));
        if (!pixmap.isNull()) {
            // Scaled to fit the square keeping its aspect ratio, then centred, so wide or tall
            // pictures leave bands inside the square.
            QRect target(QPoint(0, 0), pixmap.size().scaled(picture.size(), Qt::KeepAspectRatio));
            target.moveCenter(picture.center());
            painter->drawPixmap(target, pixmap);
        }

        // Service texts are drawn as plain text.
        const int textLeft = item.left() + 6;
        const int textWidth = item.width() - 12;
        int y = picture.bottom() + 6;
        font.setPixelSize(13);
        painter->setFont(font);
        painter->setPen(QColor(53, 53, 53));
        painter->drawText(QRect(textLeft, y, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(product.name, Qt::ElideRight, textWidth));
        y += 19;
        font.setPixelSize(11);
        painter->setFont(font);
        painter->setPen(QColor(150, 150, 150));
        painter->drawText(QRect(textLeft, y, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(product.title, Qt::ElideRight, textWidth));
        y += 17;
        font.setPixelSize(15);
        scoreText(product.score).paint(painter, QRect(textLeft, y, textWidth, 22), font, kScore);
    }
}

int KVTShopGoodsTableViewCell::rowHeight(const QModelIndex &, int) const
{
    // Ignores index and width: 230 pixels of content plus a spacing band above and below.
    return kRowHeight + 2 * KVTPointMarketController::kSectionSpacing;
}

QList<PaintedRowDelegate::HitRegion> KVTShopGoodsTableViewCell::hitRegions(const QRect &rect,
                                                                           const QModelIndex &) const
{
    QList<HitRegion> regions;
    // A region is listed for each of the three slots whatever the number of products, tagged 2001,
    // 2002, 2003 from left to right.
    for (int i = 0; i < kItemCount; ++i)
        regions.append({itemRect(rect, i), kFirstButtonTag + i});
    return regions;
}
