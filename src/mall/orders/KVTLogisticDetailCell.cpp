/*
 * Paints the one parcel row of the logistics page from the Row value its index carries. The row is
 * a white card under a 5-pixel grey gap. The card holds the order number with a "已发货" label, the
 * product picture with its name, quantity, options and points, then the carrier and the waybill
 * number, with the number in orange.
 */
#include "mall/orders/KVTLogisticDetailCell.h"

#include "platform/RowListModel.h"

#include <QPainter>

namespace {
} // namespace

KVTLogisticDetailCell::KVTLogisticDetailCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

StyledText KVTLogisticDetailCell::logisticNameText(const QString &courierNum)
{
    // The prefix "运单号 " is four characters, so colouring starts at index 4 and spans the number;
    // for "AB12" it colours characters 4 to 7.
    return StyledText(QStringLiteral("运单号 %1").arg(courierNum)).setColor(4, int(courierNum.size()), QColor(255, 138, 15));
}

int KVTLogisticDetailCell::rowHeight(const QModelIndex &, int) const
{
    // The height does not depend on the width. The card starts 5 px down, the image ends at card
    // top + 116 and the two 30-pixel lines end at card top + 188, so the row needs 193 of its 200
    // px.
    return kRowHeight;
}

void KVTLogisticDetailCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    // An index that carries no Row yields a default-constructed one, so the row is drawn with
    // empty texts.
    const auto row = index.data(RowListModel::RowRole).value<Row>();
    const KVTMyOderModel &m = row.model;
    const QColor text(53, 53, 53), grey(153, 153, 153);
    const int pad = 15;
    // Paired with restore at the end so that pen and font changes do not leak into other rows.
    p->save();
    p->fillRect(rect, QColor(241, 242, 246));
    const QRect card = rect.adjusted(0, 5, 0, 0);
    p->fillRect(card, Qt::white);

    p->setFont(font(13));
    p->setPen(text);
    // Both texts use the same 36-pixel strip, one left-aligned and one right-aligned.
    p->drawText(QRect(card.x() + pad, card.y(), card.width() - 2 * pad, 36), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("订单号 %1").arg(m.orderno));
    p->setPen(QColor(245, 93, 118));
    p->drawText(QRect(card.x() + pad, card.y(), card.width() - 2 * pad, 36), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("已发货"));
    p->fillRect(card.x(), card.y() + 36, card.width(), 1, QColor(234, 234, 234));

    const QRect image(card.x() + pad, card.y() + 47, 70, 70);
    drawRemoteImage(p, image, m.picUrl, QString(), PictureFit::Fit);
    const int x = image.right() + 12;
    const int w = card.right() - pad - x;
    p->setPen(text);
    p->setFont(font(14));
    // The width is 50 px narrower so the name does not run under the right-aligned quantity; two
    // wrapped lines fit in 36 px.
    p->drawText(QRect(x, image.y(), w - 50, 36), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m.mergeName);
    p->setPen(grey);
    p->drawText(QRect(x, image.y(), w, 18), Qt::AlignRight | Qt::AlignTop, QStringLiteral("x%1").arg(m.num));
    p->setFont(font(12));
    p->drawText(QRect(x, image.y() + 38, w, 16), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("颜色分类: %1").arg(m.color));
    p->setPen(QColor(255, 138, 15));
    p->setFont(font(14));
    p->drawText(QRect(x, image.y() + 54, w, 16), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("%1 积分").arg(m.score));
    p->fillRect(card.x(), image.bottom() + 11, card.width(), 1, QColor(234, 234, 234));

    const int y = image.bottom() + 12;
    p->setPen(text);
    p->setFont(font(14));
    p->drawText(QRect(card.x() + pad, y, card.width() - 2 * pad, 30), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("物流公司 %1").arg(row.channel));
    logisticNameText(row.courierNum)
        .paint(p, QRect(card.x() + pad, y + 30, card.width() - 2 * pad, 30), font(14), text);
    p->restore();
}
