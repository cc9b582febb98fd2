/*
 * Paints each gift-pack row from the KVTGiftModel stored in the row's RowRole data, picking its
 * background, colours and button state from isExist through lookFor. paintRow and hitRegions both
 * place the button with getBtnRect, so the tap area always matches the drawn button. hitRegions
 * tags that area "getBtn" only while the button is enabled. The base's regionTapped signal,
 * carrying "getBtn", reaches getBtnClick, which calls the delegate only while the object that owns
 * it is still alive.
 */
#include "member/gifts/KVTGiftPacketCell.h"

#include "member/gifts/KVTGiftPacketCellDelegate.h"
#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QPainter>

KVTGiftPacketCell::Look KVTGiftPacketCell::lookFor(const QString &isExist)
{
    // Only the exact texts "0" and "1" get a look of their own; any other value, empty included,
    // falls through to the default Look.
    if (isExist == QLatin1String("0"))
        return {QStringLiteral("invest@2_03"), QColor(255, 106, 106), true, QStringLiteral("立即领取"),
                QColor(108, 171, 251)};
    if (isExist == QLatin1String("1"))
        return {QStringLiteral("invest@2_04"), QColor(173, 182, 186), false, QStringLiteral("已领取"),
                QColor(173, 182, 186)};
    // Default Look: plain card with a grey edge, the value in the body text colour, a grey outline
    // and no title. hitRegions then reports "none", so taps on the button do nothing.
    return {};
}

StyledText KVTGiftPacketCell::detailText(const QString &giftValue)
{
    const QString text = QStringLiteral("%1 积分").arg(giftValue);
    StyledText styled(text);
    // For giftValue "100" the text is "100 积分", at is 4, and the two characters from there get 20
    // px while the rest keeps the 30 px font passed at paint time.
    const int at = int(text.indexOf(QStringLiteral("积分")));
    if (at >= 0)
        styled.setPixelSize(at, 2, 20);
    return styled;
}

QString KVTGiftPacketCell::limitTimeText(const KVTGiftModel &gift)
{
    return QStringLiteral("%1-%2").arg(gift.validStartTime, gift.validEndTime);
}

QString KVTGiftPacketCell::useLimitText(const KVTGiftModel &gift)
{
    return QStringLiteral("使用规则:    %1").arg(gift.useRule);
}

QString KVTGiftPacketCell::useRulesText(const KVTGiftModel &gift)
{
    return QStringLiteral("使用范围:    %1").arg(gift.suitableProduct);
}

KVTGiftPacketCell::KVTGiftPacketCell(QAbstractItemView *view, QObject *delegateObject,
                                     KVTGiftPacketCellDelegate *delegate)
    : PaintedRowDelegate(view)
    , m_delegateObject(delegateObject)
    , m_delegate(delegate)
{
    connect(this, &PaintedRowDelegate::regionTapped, this, [this](const QModelIndex &index, const QVariant &value) {
        if (value.toString() == QLatin1String("getBtn"))
            getBtnClick(index);
    });
}

void KVTGiftPacketCell::getBtnClick(const QModelIndex &index)
{
    // The QPointer empties when the delegate's object is destroyed, so a tap that arrives after
    // that is dropped.
    if (!m_delegateObject || !m_delegate)
        return;
    m_delegate->KVTGiftPacketCell(this, index, index.data(RowListModel::RowRole).value<KVTGiftModel>());
}

int KVTGiftPacketCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

QRect KVTGiftPacketCell::getBtnRect(const QRect &rect) const
{
    // For a row at x 0 and 375 wide (right() is 374), the button lies at x 269, 34 below the row
    // top, 80×30. It ends 10 px inside the card, whose right edge is at 359.
    return QRect(rect.right() - 15 - 90, rect.y() + 10 + 24, 80, 30);
}

QList<PaintedRowDelegate::HitRegion> KVTGiftPacketCell::hitRegions(const QRect &rect, const QModelIndex &index) const
{
    const auto gift = index.data(RowListModel::RowRole).value<KVTGiftModel>();
    // A disabled button takes its tap and does nothing.
    return {{getBtnRect(rect), lookFor(gift.isExist).buttonEnabled ? QStringLiteral("getBtn") : QStringLiteral("none")}};
}

void KVTGiftPacketCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto gift = index.data(RowListModel::RowRole).value<KVTGiftModel>();
    const Look look = lookFor(gift.isExist);
    // Saves the painter and restores it at the end, so pens, fonts and hints set here don't carry
    // over into the next row.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(rect, QColor(241, 242, 246));
    // The card is inset 15 px on each side and 10 px from the top, so it is 140 high in the 150
    // row.
    const QRect card = rect.adjusted(15, 10, -15, 0);
    // Without a bundled picture of that name the card is drawn.
    const QPixmap background = NamedImage::exists(look.background) ? NamedImage::pixmap(look.background) : QPixmap();
    if (!background.isNull()) {
        p->drawPixmap(card, background);
    } else {
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawRoundedRect(card, 6, 6);
        // The edge colour follows the background name, so the drawn card still shows whether the
        // pack was received.
        const QColor edge = look.background == QLatin1String("invest@2_03") ? QColor(255, 106, 106)
                          : look.background == QLatin1String("invest@2_04") ? QColor(200, 205, 208)
                                                                               : QColor(225, 225, 225);
        p->setBrush(edge);
        p->drawRoundedRect(QRect(card.x(), card.y(), 6, card.height()), 3, 3);
    }
    const int x = card.x() + 20;
    // 130 px is kept clear on the right of the name and value for the button: with a 345 wide card
    // the text ends at x 250, before the button's 269.
    const int textW = card.width() - 20 - 110;
    const QColor text(53, 53, 53);
    QFont f;
    f.setPixelSize(16);
    p->setFont(f);
    p->setPen(text);
    p->drawText(QRect(x, card.y() + 10, textW, 22), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(gift.name, Qt::ElideRight, textW));
    QFont big;
    big.setPixelSize(30);
    detailText(gift.giftValue)
        .paint(p, QRect(x, card.y() + 34, textW, 36), big, look.detailColor.isValid() ? look.detailColor : text);
    QFont small;
    small.setPixelSize(12);
    p->setFont(small);
    p->setPen(QColor(106, 106, 106));
    // The three small lines start 74, 93 and 112 below the card top, below the button's bottom, so
    // they can use the card's full width less 40. The validity line is not elided.
    const QRect line(x, card.y() + 74, card.width() - 40, 18);
    p->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, limitTimeText(gift));
    p->drawText(line.translated(0, 19), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(useLimitText(gift), Qt::ElideRight, line.width()));
    p->drawText(line.translated(0, 38), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(useRulesText(gift), Qt::ElideRight, line.width()));

    const QRect button = getBtnRect(rect);
    p->setPen(QPen(look.buttonEnabled ? look.buttonTitleColor : QColor(210, 210, 210), 1));
    p->setBrush(Qt::white);
    // The half-pixel inset puts the 1 px stroke on whole pixels, and a radius of 15 on a 30-high
    // rect rounds the ends fully.
    p->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    if (!look.buttonTitle.isEmpty()) {
        QFont bf;
        bf.setPixelSize(14);
        p->setFont(bf);
        p->setPen(look.buttonTitleColor);
        p->drawText(button, Qt::AlignCenter, look.buttonTitle);
    }
    p->restore();
}
