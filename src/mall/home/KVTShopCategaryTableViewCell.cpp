/*
 * Paints the fixed row of four shortcuts and maps taps to their action names. shortcutRect splits
 * the white band between the row's spacing strips into equal columns. paintRow and hitRegions both
 * use shortcutRect, so the drawn icons and the tap areas line up. The row is kRowHeight tall, plus
 * the spacing above and below.
 */
#include "mall/home/KVTShopCategaryTableViewCell.h"

#include "mall/home/KVTPointMarketController.h"
#include "platform/NamedImage.h"

#include <QPainter>

const QList<KVTShopCategaryTableViewCell::Shortcut> &KVTShopCategaryTableViewCell::shortcuts()
{
    // Built once on the first call; the order here is the order from left to right.
    static const QList<Shortcut> list = {
        {QStringLiteral("goodsCategary"), QStringLiteral("商品分类"), QStringLiteral("mallShortcutCategory")},
        {QStringLiteral("timeLimitRush"), QStringLiteral("限时抢购"), QStringLiteral("mallShortcutRush")},
        {QStringLiteral("highQualitySquare"), QStringLiteral("精品广场"), QStringLiteral("mallShortcutQuality")},
        {QStringLiteral("myOrders"), QStringLiteral("我的订单"), QStringLiteral("mallShortcutOrders")},
    };
    return list;
}

KVTShopCategaryTableViewCell::KVTShopCategaryTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QRect KVTShopCategaryTableViewCell::shortcutRect(const QRect &rect, int i)
{
    const int count = int(shortcuts().size());
    // The spacing strips above and below stay grey; only the band between them is split.
    const QRect content = rect.adjusted(0, KVTPointMarketController::kSectionSpacing, 0,
                                        -KVTPointMarketController::kSectionSpacing);
    // Both edges come from the same integer division, so rounding leaves no gaps and the widths
    // add up to the band. Example: a 375 px band starting at 0 splits at 0, 93, 187, 281 and 375.
    const int left = content.left() + content.width() * i / count;
    const int right = content.left() + content.width() * (i + 1) / count;
    return QRect(left, content.top(), right - left, content.height());
}

void KVTShopCategaryTableViewCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &) const
{
    const int spacing = KVTPointMarketController::kSectionSpacing;
    painter->fillRect(rect.adjusted(0, spacing, 0, -spacing), Qt::white);
    QFont font = painter->font();
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(QColor(53, 53, 53));
    for (int i = 0; i < shortcuts().size(); ++i) {
        const QRect cell = shortcutRect(rect, i);
        // A 40 px icon is centred in its column, 10 px below the band's top, with the title 6 px
        // below it.
        const QRect icon(cell.center().x() - 20, cell.top() + 10, 40, 40);
        painter->drawPixmap(icon, NamedImage::pixmap(shortcuts().at(i).image));
        painter->drawText(QRect(cell.left(), icon.bottom() + 6, cell.width(), 20), Qt::AlignCenter,
                          shortcuts().at(i).title);
    }
}

int KVTShopCategaryTableViewCell::rowHeight(const QModelIndex &, int) const
{
    // 86 + 2 * 5 = 96 px.
    return kRowHeight + 2 * KVTPointMarketController::kSectionSpacing;
}

QList<PaintedRowDelegate::HitRegion> KVTShopCategaryTableViewCell::hitRegions(const QRect &rect,
                                                                              const QModelIndex &) const
{
    QList<HitRegion> regions;
    // Uses the same rects as the painting, each carrying the action string the controller matches.
    for (int i = 0; i < shortcuts().size(); ++i)
        regions.append({shortcutRect(rect, i), shortcuts().at(i).action});
    return regions;
}
