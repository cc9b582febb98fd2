/*
 * Paints the rows of the address chooser and sizes each one from its address text. Every row
 * starts with a kSectionGap band that paintRow does not fill, above a white card; the mark sits in
 * the card's left column, name and mobile on one elided line to its right, the whole address
 * wrapped below. isDefalutRect gives the mark's tap area, which hitRegions reports under its own
 * name, apart from the rest of the row.
 */
#include "mall/address/KVTChooseAddressCell.h"

#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kMargin = 15;
constexpr int kTextLeft = 52;
constexpr int kIcon = 22;

KVTAddressModel modelAt(const QModelIndex &index)
{
    return index.data(RowListModel::RowRole).value<KVTAddressModel>();
}
} // namespace

KVTChooseAddressCell::KVTChooseAddressCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QString KVTChooseAddressCell::nameText(const KVTAddressModel &model)
{
    return QStringLiteral("%1    %2").arg(model.name, model.mobile);
}

// The 22-pixel icon grown by 6 pixels on each side and centred on the card: for a row at y 0 of
// the minimum height 80, the card spans y 10 to 79, its centre y is 44, so the area is 34 by 34 at
// (9, 27), and paintRow draws the icon 6 pixels inside it.
QRect KVTChooseAddressCell::isDefalutRect(const QRect &row)
{
    const QRect card = row.adjusted(0, kSectionGap, 0, 0);
    return QRect(card.left() + kMargin - 6, card.center().y() - kIcon / 2 - 6, kIcon + 12, kIcon + 12);
}

int KVTChooseAddressCell::rowHeight(const QModelIndex &index, int width) const
{
    // The width and the 14-pixel font must match paintRow, or the wrapped address would not fit
    // the row it was measured for.
    const int textWidth = width - kTextLeft - kMargin;
    const int addressHeight = wrappedHeight(modelAt(index).fullAddress, font(14), textWidth);
    return kSectionGap + qMax(12 + 22 + 6 + addressHeight + 12, 70);
}

QList<PaintedRowDelegate::HitRegion> KVTChooseAddressCell::hitRegions(const QRect &rect, const QModelIndex &) const
{
    // Without a delegate of its own the mark swallows the tap.
    return {{isDefalutRect(rect), QStringLiteral("isDefalut")}};
}

void KVTChooseAddressCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const KVTAddressModel model = modelAt(index);
    const QRect card = rect.adjusted(0, kSectionGap, 0, 0);
    painter->fillRect(card, Qt::white);

    const QRect iconArea = isDefalutRect(rect);
    painter->drawPixmap(iconArea.adjusted(6, 6, -6, -6),
                        NamedImage::pixmap(isMarked(model) ? QStringLiteral("login@2_09")
                                                           : QStringLiteral("login@2_07")));

    const int textWidth = card.width() - kTextLeft - kMargin;
    painter->setPen(QColor(35, 35, 35));
    painter->setFont(font(16));
    painter->drawText(QRect(card.left() + kTextLeft, card.top() + 12, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(nameText(model), Qt::ElideRight, textWidth));
    painter->setPen(QColor(102, 102, 102));
    painter->setFont(font(14));
    const int addressHeight = wrappedHeight(model.fullAddress, painter->font(), textWidth);
    // The address starts 40 below the card's top, the 12 + 22 + 6 that rowHeight counts before it.
    painter->drawText(QRect(card.left() + kTextLeft, card.top() + 40, textWidth, addressHeight), Qt::TextWordWrap,
                      model.fullAddress);
}
