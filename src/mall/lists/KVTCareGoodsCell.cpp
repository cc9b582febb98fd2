/*
 * Paints one favourite as a white card on a grey background, with a 75-pixel picture on the left
 * and name, points and stock stacked beside it; the points and stock lines come from the static
 * gradesText and stockText.
 */
#include "mall/lists/KVTCareGoodsCell.h"

#include "mall/lists/KVTCareGoodsModel.h"
#include "platform/RowListModel.h"
#include "service/JsonMapper.h"

#include <QPainter>

namespace {
const QColor kText(53, 53, 53);
const QColor kGrey(153, 153, 153);
const QColor kOrange(255, 138, 15);
const QColor kBackground(241, 242, 246);
} // namespace

StyledText KVTCareGoodsCell::gradesText(const QString &score)
{
    // For score "300" the text is "300  积分", and characters 3 to 6 (the two spaces and "积分") drop
    // to 12 pixels.
    return StyledText(QStringLiteral("%1  积分").arg(score)).setPixelSize(int(score.size()), 4, 12);
}

StyledText KVTCareGoodsCell::stockText(const QString &stock)
{
    if (JsonMapper::wholeNumber(stock) < 1)
        return StyledText(QStringLiteral("库存量: 无货"));
    // Characters 5 and 6 of "库存量: 有货" are "有货", the only part recoloured.
    return StyledText(QStringLiteral("库存量: 有货")).setColor(5, 2, kText);
}

KVTCareGoodsCell::KVTCareGoodsCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTCareGoodsCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTCareGoodsCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTCareGoodsModel>();
    const int pad = 15;
    p->save();
    p->fillRect(rect, kBackground);
    // The card stops 5 pixels short of the row's bottom, leaving a grey strip between favourites.
    const QRect card = rect.adjusted(0, 0, 0, -5);
    p->fillRect(card, Qt::white);
    const QRect image(card.x() + pad, card.y() + 10, 75, 75);
    drawRemoteImage(p, image, m.pic1Url, QString(), PictureFit::Fit);
    const int textX = image.right() + 12;
    const int textW = card.right() - pad - textX;
    p->setFont(font(14));
    p->setPen(kText);
    p->drawText(QRect(textX, image.y(), textW, 38), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                p->fontMetrics().elidedText(m.mergeName, Qt::ElideRight, textW * 2));
    gradesText(m.score).paint(p, QRect(textX, image.y() + 40, textW, 18), font(15), kOrange);
    stockText(m.stock).paint(p, QRect(textX, image.y() + 59, textW, 16), font(12), kGrey);
    p->restore();
}
