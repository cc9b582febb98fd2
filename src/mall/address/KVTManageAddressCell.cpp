/*
 * Paints each address-book row from the KVTAddressModel stored under the row role, and turns taps
 * on the row's two bottom-bar regions into delegate calls. rowHeight and paintRow use the same
 * layout constants and measure the wrapped address the same way, so the painted card fills the
 * height the row was given. hitRegions returns the same button rectangles that paintRow draws
 * into. Taps reach buttonTapped through the base class's regionTapped signal, tagged with a region
 * string that picks the delegate method.
 */
#include "mall/address/KVTManageAddressCell.h"

#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kMargin = 15;
constexpr int kBarHeight = 40;
constexpr int kAddressTop = 42;
// The region tags: hitRegions hands them out and buttonTapped compares against them, so both must
// use these same strings.
const QString kIsDefault = QStringLiteral("isDefault");
const QString kDelete = QStringLiteral("delete");

KVTAddressModel modelAt(const QModelIndex &index)
{
    return index.data(RowListModel::RowRole).value<KVTAddressModel>();
}
} // namespace

KVTManageAddressCell::KVTManageAddressCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
    connect(this, &PaintedRowDelegate::regionTapped, this, &KVTManageAddressCell::buttonTapped);
}

KVTManageAddressCellDelagate *KVTManageAddressCell::delegate() const
{
    return m_delegate.get();
}

void KVTManageAddressCell::setDelegate(KVTManageAddressCellDelagate *delegate)
{
    m_delegate.set(delegate);
}

void KVTManageAddressCell::buttonTapped(const QModelIndex &index, const QVariant &value)
{
    // The delegate is held weakly, so once it is gone a tap does nothing.
    KVTManageAddressCellDelagate *target = delegate();
    if (!target)
        return;
    const KVTAddressModel model = modelAt(index);
    if (value.toString() == kIsDefault)
        target->KVTManageAddressCellDidClickIsDefaultBtn(model);
    else if (value.toString() == kDelete)
        target->KVTManageAddressCellDidClickDeleteBtn(model);
}

QRect KVTManageAddressCell::isDefaultBtnRect(const QRect &row)
{
    // Sits at the left of the bottom bar, 5 pixels out into the margin. For a row whose bottom is
    // y 199, the top is 200 - 40 = 160.
    return QRect(row.left() + kMargin - 5, row.bottom() + 1 - kBarHeight, 110, kBarHeight);
}

QRect KVTManageAddressCell::deleteBtnRect(const QRect &row)
{
    // Ends 15 pixels inside the right edge. For a row from x 0 to 374 it starts at 375 - 15 - 60 =
    // 300 and is 65 wide, so it ends at 365.
    return QRect(row.right() + 1 - kMargin - 60, row.bottom() + 1 - kBarHeight, 60 + 5, kBarHeight);
}

int KVTManageAddressCell::rowHeight(const QModelIndex &index, int width) const
{
    const KVTAddressModel model = modelAt(index);
    const int addressHeight = wrappedHeight(model.fullAddress, font(14), width - 2 * kMargin);
    // Gap, name line up to kAddressTop, the wrapped address, 6 of space, the 18-pixel postcode
    // line, 10 of space, the 1-pixel divider, then the bar. With a 20-pixel address: 10 + 42 + 20
    // + 6 + 18 + 10 + 1 + 40 = 147.
    return kSectionGap + kAddressTop + addressHeight + 6 + 18 + 10 + 1 + kBarHeight;
}

QList<PaintedRowDelegate::HitRegion> KVTManageAddressCell::hitRegions(const QRect &rect, const QModelIndex &) const
{
    return {{isDefaultBtnRect(rect), kIsDefault}, {deleteBtnRect(rect), kDelete}};
}

void KVTManageAddressCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const KVTAddressModel model = modelAt(index);
    // The top kSectionGap pixels stay unpainted, so the list's background shows as a gap between
    // cards.
    const QRect card = rect.adjusted(0, kSectionGap, 0, 0);
    painter->fillRect(card, Qt::white);

    const int textWidth = card.width() - 2 * kMargin;
    painter->setPen(QColor(35, 35, 35));
    painter->setFont(font(16, true));
    const QRect firstLine(card.left() + kMargin, card.top() + 12, textWidth, 22);
    // The name gets at most half the width, so it can't run into the mobile number right-aligned
    // on the same line.
    painter->drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(model.name, Qt::ElideRight, textWidth / 2));
    painter->setFont(font(15));
    painter->drawText(firstLine, Qt::AlignRight | Qt::AlignVCenter, model.mobile);

    painter->setPen(QColor(102, 102, 102));
    painter->setFont(font(14));
    // Uses the same font and width as rowHeight, so the text fits the height the row was sized
    // for.
    const int addressHeight = wrappedHeight(model.fullAddress, painter->font(), textWidth);
    const QRect addressRect(card.left() + kMargin, card.top() + kAddressTop, textWidth, addressHeight);
    painter->drawText(addressRect, Qt::TextWordWrap, model.fullAddress);

    painter->setPen(QColor(153, 153, 153));
    painter->setFont(font(13));
    const QRect postRect(card.left() + kMargin, addressRect.bottom() + 1 + 6, textWidth, 18);
    painter->drawText(postRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("邮编：") + model.postCode);

    // The bar is placed from the row's bottom, as the button rectangles are, not below the
    // postcode.
    const int barTop = rect.bottom() + 1 - kBarHeight;
    painter->fillRect(QRect(card.left() + kMargin, barTop - 1, textWidth, 1), QColor(229, 229, 229));

    const QRect defaultRect = isDefaultBtnRect(rect);
    const QRect icon(defaultRect.left() + 5, defaultRect.center().y() - 10, 20, 20);
    painter->drawPixmap(icon, NamedImage::pixmap(model.isDefault() ? QStringLiteral("login@2_09")
                                                                   : QStringLiteral("login@2_07")));
    painter->setFont(font(14));
    painter->setPen(model.isDefault() ? QColor(255, 120, 47) : QColor(102, 102, 102));
    painter->drawText(QRect(icon.right() + 8, defaultRect.top(), 80, kBarHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      model.isDefault() ? QStringLiteral("默认地址") : QStringLiteral("设为默认"));

    const QRect deleteRect = deleteBtnRect(rect);
    painter->setPen(QColor(102, 102, 102));
    // Trimmed 5 pixels on the right to offset the button's extra width.
    painter->drawText(deleteRect.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("删除"));
}
