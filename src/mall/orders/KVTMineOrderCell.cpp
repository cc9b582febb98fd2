/*
 * Paints one order per row as a white card with three parts: a head with the order number and
 * time, the product block, and a foot with the item count, the total points and the state.
 * stateFor drives both painting and hitRegions, so the drawn logistics button and its tap area
 * always appear together. The tags of the tapped regions reach the delegate through the
 * regionTapped handler. That handler does nothing once the delegate's QObject has been destroyed.
 * The StyledText helpers colour or resize substrings by fixed character offsets, so they depend on
 * the exact wording of their templates.
 */
#include "mall/orders/KVTMineOrderCell.h"

#include "platform/RowListModel.h"

#include <QPainter>

namespace {
const QColor kPink(245, 93, 118);
const QColor kOrange(255, 138, 15);
const QColor kText(53, 53, 53);
const QColor kGrey(153, 153, 153);

} // namespace

// The state string must match exactly. For example, "2" gives no button and "已收货", and "1" gives
// the button with no text.
KVTMineOrderCell::State KVTMineOrderCell::stateFor(const QString &isDelivered)
{
    if (isDelivered == QLatin1String("0"))
        return {false, QStringLiteral("待发货")};
    if (isDelivered == QLatin1String("1"))
        return {true, QString()};
    if (isDelivered == QLatin1String("2"))
        return {false, QStringLiteral("已收货")};
    if (isDelivered == QLatin1String("3"))
        return {false, QStringLiteral("已退货")};
    if (isDelivered == QLatin1String("4"))
        return {false, QStringLiteral("已取消")};
    // An empty or unknown state gives the default: no button and no label, so the foot reserves no
    // space.
    return {};
}

StyledText KVTMineOrderCell::goodsNumText(const QString &num)
{
    // "共 " is two characters, so offset 2 covers exactly the number; "3" colours index 2 only.
    return StyledText(QStringLiteral("共 %1 件商品").arg(num)).setColor(2, int(num.size()), kPink);
}

StyledText KVTMineOrderCell::totalGradesText(const QString &totalScore)
{
    // The prefix "积分总计: " is six characters. The orange run covers the number plus " 积分"; for
    // "120" the text has 12 characters, indices 6 to 11 are orange and indices 9 to 11 are drawn
    // at 12 px.
    const QString text = QStringLiteral("积分总计: %1 积分").arg(totalScore);
    return StyledText(text)
        .setColor(6, int(totalScore.size()) + 3, kOrange)
        .setPixelSize(int(text.size()) - 3, 3, 12);
}

StyledText KVTMineOrderCell::gradesText(const QString &score)
{
    // Shrinks the trailing " 积分" to 12 px; for "50" that is indices 2 to 4.
    return StyledText(QStringLiteral("%1 积分").arg(score)).setPixelSize(int(score.size()), 3, 12);
}

KVTMineOrderCell::KVTMineOrderCell(QAbstractItemView *view, QObject *delegateObject,
                                   KVTMineOrderCellDelegate *delegate)
    : PaintedRowDelegate(view)
    , m_delegateObject(delegateObject)
    , m_delegate(delegate)
{
    // The QPointer becomes null when the delegate's QObject is destroyed, so no call reaches a
    // dead delegate. Tags other than "logistics" and "product" are ignored.
    connect(this, &PaintedRowDelegate::regionTapped, this, [this](const QModelIndex &index, const QVariant &value) {
        if (!m_delegateObject)
            return;
        const auto model = index.data(RowListModel::RowRole).value<KVTMyOderModel>();
        if (value.toString() == QLatin1String("logistics"))
            m_delegate->btnClickCheckLogisticsDetail(model);
        else if (value.toString() == QLatin1String("product"))
            m_delegate->btnProductDetailClick(model);
    });
}

// The first row is 200 px high and every later row is 195 px, so each card is always kRowHeight
// (190) high.
int KVTMineOrderCell::rowHeight(const QModelIndex &index, int) const
{
    // Sections are drawn as cards with a gap above each.
    return kRowHeight + (index.row() == 0 ? kSectionGap : 5);
}

QRect KVTMineOrderCell::cardRect(const QRect &rect, const QModelIndex &index) const
{
    // Must use the same gap as rowHeight, or the card would overflow its row or leave a strip
    // unpainted.
    return rect.adjusted(0, index.row() == 0 ? kSectionGap : 5, 0, 0);
}

QRect KVTMineOrderCell::productRect(const QRect &card) const
{
    // Starts just below the 46-pixel head and is 92 px high, so on a 190-pixel card it ends at
    // card top + 137.
    return QRect(card.x(), card.y() + kHeadHeight, card.width(), 92);
}

QRect KVTMineOrderCell::logisticsButtonRect(const QRect &card) const
{
    // The button is 80 by 28 px, 15 px from the card's right edge, with its top 40 px above the
    // card's bottom. This lies inside the foot, clear of the product region.
    return QRect(card.right() - 15 - 80, card.bottom() - 40, 80, 28);
}

QList<PaintedRowDelegate::HitRegion> KVTMineOrderCell::hitRegions(const QRect &rect, const QModelIndex &index) const
{
    const QRect card = cardRect(rect, index);
    QList<HitRegion> regions{{productRect(card), QStringLiteral("product")}};
    const auto model = index.data(RowListModel::RowRole).value<KVTMyOderModel>();
    if (stateFor(model.isDelivered).showsLogisticsButton)
        regions.prepend({logisticsButtonRect(card), QStringLiteral("logistics")});
    return regions;
}

void KVTMineOrderCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTMyOderModel>();
    const QRect card = cardRect(rect, index);
    // Only a viewport exactly 320 px wide gets the smaller head font.
    const bool narrow = view() && view()->viewport()->width() == 320;
    const int pad = 15;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(rect, QColor(241, 242, 246));
    p->fillRect(card, Qt::white);

    // Order number and time.
    p->setFont(font(narrow ? 11 : 13));
    p->setPen(kText);
    // Order number over the order time, each on its own line.
    const QRect head(card.x() + pad, card.y() + 6, card.width() - 2 * pad, kHeadHeight - 12);
    // The head is 34 px high (46 − 12), split into two 17-pixel lines.
    const QRect numberLine(head.x(), head.y(), head.width(), head.height() / 2);
    const QRect timeLine(head.x(), head.y() + head.height() / 2, head.width(), head.height() / 2);
    p->drawText(numberLine, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(QStringLiteral("订单号 %1").arg(m.orderno), Qt::ElideRight, head.width()));
    p->setPen(kGrey);
    p->drawText(timeLine, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(QStringLiteral("下单时间 %1").arg(m.orderTime), Qt::ElideRight, head.width()));
    p->fillRect(card.x(), card.y() + kHeadHeight, card.width(), 1, QColor(234, 234, 234));

    // Product: picture, name, options, points of one piece.
    const QRect product = productRect(card);
    const QRect image(product.x() + pad, product.y() + 11, 70, 70);
    drawRemoteImage(p, image, m.picUrl, QString(), PictureFit::Fit);
    const int textX = image.right() + 12;
    const int textW = product.right() - pad - textX;
    p->setPen(kText);
    p->setFont(font(14));
    p->drawText(QRect(textX, image.y(), textW, 38), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                p->fontMetrics().elidedText(m.mergeName, Qt::ElideRight, textW * 2));
    p->setPen(kGrey);
    p->setFont(font(12));
    p->drawText(QRect(textX, image.y() + 40, textW, 16), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("颜色分类: %1").arg(m.color));
    gradesText(m.score).paint(p, QRect(textX, image.y() + 56, textW, 16), font(14), kOrange);
    p->fillRect(card.x(), product.bottom(), card.width(), 1, QColor(234, 234, 234));

    // Totals and state.
    const QRect foot(card.x() + pad, product.bottom() + 1, card.width() - 2 * pad, card.bottom() - product.bottom());
    goodsNumText(m.num).paint(p, QRect(foot.x(), foot.y(), foot.width() / 2, foot.height()), font(13), kText);
    const State state = stateFor(m.isDelivered);
    // Reserves 90 px on the right whenever a button or a label will be drawn, so the right-aligned
    // total does not run under it.
    const int stateW = state.showsLogisticsButton || !state.label.isEmpty() ? 90 : 0;
    totalGradesText(m.totalScore)
        .paint(p, QRect(foot.x(), foot.y(), foot.width() - stateW, foot.height()), font(14), kText,
               Qt::AlignRight | Qt::AlignVCenter);
    if (state.showsLogisticsButton) {
        const QRect button = logisticsButtonRect(card);
        p->setPen(QPen(kOrange, 1));
        p->setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel outline on pixel centres, inside the tap area.
        p->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p->setFont(font(13));
        p->setPen(kOrange);
        p->drawText(button, Qt::AlignCenter, QStringLiteral("查看物流"));
    } else if (!state.label.isEmpty()) {
        p->setFont(font(13));
        p->setPen(kPink);
        // The label sits in the foot's rightmost 80 px, inside the 90 px reserved above.
        p->drawText(QRect(foot.right() - 80, foot.y(), 80, foot.height()), Qt::AlignRight | Qt::AlignVCenter,
                    state.label);
    }
    p->restore();
}
