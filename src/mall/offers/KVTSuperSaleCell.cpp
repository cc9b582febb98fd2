/*
 * A painted row delegate for the special sale's featured offer, always kRowHeight high. paintRow
 * draws a white card on grey with the picture, name, points text, alarm icon, the product's
 * countdown and two buttons. The static rect helpers serve both the painting and hitRegions, so
 * the tap areas reported as regionTapped match the drawn buttons exactly.
 */
#include "mall/offers/KVTSuperSaleCell.h"

#include "mall/facade/KVTProductModel.h"
#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QPainter>

KVTSuperSaleCell::KVTSuperSaleCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QString KVTSuperSaleCell::pointText(const QString &score)
{
    return score + QStringLiteral("积分");
}

int KVTSuperSaleCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

namespace {
// The two buttons share the room right of the picture, 10 apart and 10
// from the edge: 90 wide each where there is room, narrower on a narrow
// screen, so both stay whole.
int buttonWidth(const QRect &rect)
{
    // The two buttons share the width left after the 150-point picture column, a 10-point gap
    // between them and a 10-point right margin. A 375-wide row gives (375 - 170) / 2 = 102, capped
    // at 90; a 320-wide row gives 75.
    return qMin(90, (rect.width() - 150 - 10 - 10) / 2);
}
} // namespace

QRect KVTSuperSaleCell::detailButtonRect(const QRect &rect)
{
    return QRect(rect.x() + 150, rect.y() + 118, buttonWidth(rect), 32);
}

QRect KVTSuperSaleCell::moreButtonRect(const QRect &rect)
{
    return QRect(rect.x() + 150 + buttonWidth(rect) + 10, rect.y() + 118, buttonWidth(rect), 32);
}

QRect KVTSuperSaleCell::timeRect(const QRect &rect)
{
    // The countdown text starts 22 points right of the text column, leaving room for the 16-point
    // alarm icon drawn at x + 150.
    return QRect(rect.x() + 172, rect.y() + 84, rect.width() - 182, 22);
}

QList<PaintedRowDelegate::HitRegion> KVTSuperSaleCell::hitRegions(const QRect &rect, const QModelIndex &) const
{
    return {{detailButtonRect(rect), QStringLiteral("detialClick")}, {moreButtonRect(rect), QStringLiteral("moreBtnClick")}};
}

void KVTSuperSaleCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto product = index.data(RowListModel::RowRole).value<KVTProductModel>();
    p->fillRect(rect, QColor(241, 242, 246));
    // The card leaves 8 grey points above it and 5 below.
    const QRect card = rect.adjusted(0, 8, 0, -5);
    p->fillRect(card, Qt::white);
    drawRemoteImage(p, QRect(card.x() + 15, card.y() + 15, 120, 120), product.pic1url, QString(), PictureFit::Fit);

    const int x = rect.x() + 150;
    // Name and points run from the text column to 10 points short of the right edge; the name is
    // elided to that width.
    const int width = rect.right() - 10 - x;
    p->setPen(QColor(53, 53, 53));
    p->setFont(font(16));
    p->drawText(QRect(x, card.y() + 12, width, 24), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(product.name, Qt::ElideRight, width));
    p->setPen(QColor(255, 138, 15));
    p->setFont(font(15));
    p->drawText(QRect(x, card.y() + 42, width, 22), Qt::AlignLeft | Qt::AlignVCenter, pointText(product.score));
    // The alarm sits 3 points below the top of the time line, so it lines up with the countdown
    // text.
    p->drawPixmap(QRect(x, timeRect(rect).y() + 3, 16, 16), NamedImage::pixmap(QStringLiteral("rushAlarm")));
    // A product without a countdown shows only the alarm on that line.
    if (product.countdown())
        product.countdown()->styledText().paint(p, timeRect(rect), font(14), QColor(53, 53, 53));

    const QRect detail = detailButtonRect(rect);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(245, 93, 118));
    p->drawRoundedRect(detail, 4, 4);
    p->setPen(Qt::white);
    p->drawText(detail, Qt::AlignCenter, QStringLiteral("立即抢兑"));
    const QRect more = moreButtonRect(rect);
    p->setPen(QColor(28, 181, 242));
    p->setBrush(Qt::NoBrush);
    // Insetting the outline by half a pixel keeps the 1-pixel border inside the button rect.
    p->drawRoundedRect(QRectF(more).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p->drawText(more, Qt::AlignCenter, QStringLiteral("更多抢兑"));
}
