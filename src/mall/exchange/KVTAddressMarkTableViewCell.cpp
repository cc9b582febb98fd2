#include "mall/exchange/KVTAddressMarkTableViewCell.h"

#include "platform/PaintedRowDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>

namespace {
const QColor kText(53, 53, 53);
const QColor kHint(85, 162, 255);
const QColor kDetail(102, 102, 102);

// The airmail stripe along the bottom edge of an addressed row.
void paintWaterStripe(QPainter *painter, const QRect &rect)
{
    constexpr int kStripe = 3;
    constexpr int kDash = 24;
    const int y = rect.bottom() - kStripe + 1;
    painter->save();
    painter->setPen(Qt::NoPen);
    int i = 0;
    for (int x = rect.left(); x < rect.right(); x += kDash, ++i) {
        const QColor color = i % 2 == 0 ? QColor(245, 93, 118) : QColor(77, 174, 242);
        QPainterPath dash;
        dash.moveTo(x + 4, y);
        dash.lineTo(x + kDash, y);
        dash.lineTo(x + kDash - 4, y + kStripe);
        dash.lineTo(x, y + kStripe);
        dash.closeSubpath();
        painter->fillPath(dash, color);
    }
    painter->restore();
}

void paintChevron(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setPen(QPen(QColor(190, 190, 190), 1.5));
    const QPoint c(rect.right() - 18, rect.center().y());
    painter->drawLine(c + QPoint(-4, -6), c);
    painter->drawLine(c, c + QPoint(-4, 6));
    painter->restore();
}
} // namespace

KVTAddressMarkTableViewCell KVTAddressMarkTableViewCell::withAddress(const std::optional<KVTAddressModel> &address)
{
    KVTAddressMarkTableViewCell cell;
    if (address) {
        cell.waterImageViewHidden = false;
        cell.titleLabel = QStringLiteral("收件人：%1  %2").arg(address->name, address->mobile);
        cell.detailLabel = QStringLiteral("收货地址：%1").arg(address->fullAddress);
        cell.noAddressLabelHidden = true;
        return cell;
    }
    cell.waterImageViewHidden = true;
    cell.noAddressLabelHidden = false;
    const QString hint = QStringLiteral("请添加收货地址 以确保商品顺利到达～");
    cell.noAddressLabel = StyledText().append(hint, kText, 14);
    cell.noAddressLabel.setColor(2, 6, kHint);
    cell.noAddressUnderlineStart = 2;
    cell.noAddressUnderlineLength = 6;
    return cell;
}

void KVTAddressMarkTableViewCell::paint(QPainter *painter, const QRect &rect) const
{
    painter->fillRect(rect, Qt::white);
    constexpr int kInset = 15;
    const int textWidth = rect.width() - 2 * kInset - 20;
    if (!waterImageViewHidden)
        paintWaterStripe(painter, rect);

    painter->setPen(kText);
    if (!titleLabel.isEmpty()) {
        painter->setFont(PaintedRowDelegate::font(14));
        const QRect titleRect(rect.left() + kInset, rect.top() + 12, textWidth, 20);
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(titleLabel, Qt::ElideRight, textWidth));
    }
    if (!detailLabel.isEmpty()) {
        painter->setFont(PaintedRowDelegate::font(13));
        painter->setPen(kDetail);
        const QRect detailRect(rect.left() + kInset, rect.top() + 36, textWidth, 34);
        painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detailLabel);
    }
    if (!noAddressLabelHidden) {
        auto doc = noAddressLabel.toDocument(PaintedRowDelegate::font(14), kText);
        if (noAddressUnderlineLength > 0) {
            QTextCursor cursor(doc.get());
            cursor.setPosition(noAddressUnderlineStart);
            cursor.setPosition(noAddressUnderlineStart + noAddressUnderlineLength, QTextCursor::KeepAnchor);
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            cursor.mergeCharFormat(underline);
        }
        const QSizeF size = doc->size();
        painter->save();
        const QRect area(rect.left() + kInset, rect.top(), textWidth, rect.height());
        painter->setClipRect(area, Qt::IntersectClip);
        painter->translate(area.left(), area.top() + (area.height() - size.height()) / 2);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, kText);
        doc->documentLayout()->draw(painter, context);
        painter->restore();
    }
    paintChevron(painter, rect);
}
