/*
 * Builds and draws the product row of the exchange confirmation. The page fills the public fields
 * and uses `pointText` for the points line. `paint` then lays out a fixed 80 px picture box on the
 * left with the name, the options and the points stacked to its right. The remote picture comes
 * through the delegate passed in, so a null delegate or an empty address leaves only the empty
 * box.
 */
#include "mall/exchange/KVTOrdersTableViewCell.h"

#include "platform/PaintedRowDelegate.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
const QColor kText(53, 53, 53);
const QColor kDetail(153, 153, 153);
} // namespace

// For points "120" the text "120 积分" has length 6. The range (0, 3) sizes "120" at 15 px and (4,
// 2) sizes "积分" at 12 px; the space at index 3 falls in neither range.
StyledText KVTOrdersTableViewCell::pointText(const QString &points)
{
    const QString text = QStringLiteral("%1 积分").arg(points);
    StyledText styled = StyledText().append(text, kText);
    styled.setPixelSize(0, text.size() - 3, 15);
    styled.setPixelSize(text.size() - 2, 2, 12);
    return styled;
}

void KVTOrdersTableViewCell::paint(QPainter *painter, const QRect &rect, const PaintedRowDelegate *delegate) const
{
    painter->fillRect(rect, Qt::white);
    constexpr int kInset = 15;
    constexpr int kImage = 80;
    // With a 106 px row the 80 px box is centred, so its top is 13 px below the row's top.
    const QRect imageRect(rect.left() + kInset, rect.top() + (rect.height() - kImage) / 2, kImage, kImage);
    painter->save();
    painter->setPen(QColor(226, 226, 228));
    painter->setBrush(QColor(248, 248, 248));
    // The rect is shrunk by one pixel on the right and bottom so the drawn border stays inside the
    // 80 px box. The picture is then drawn 1 px inside that border, with the fit mode keeping it
    // within the box.
    painter->drawRect(imageRect.adjusted(0, 0, -1, -1));
    painter->restore();
    if (!productImageView.isEmpty() && delegate)
        delegate->drawRemoteImage(painter, imageRect.adjusted(1, 1, -1, -1), productImageView, QString(),
                                   PictureFit::Fit);

    // The text column starts 12 px right of the box (rect.left() + 107) and stops 15 px before the
    // right edge.
    const int left = imageRect.right() + 1 + 12;
    const int width = rect.right() - kInset - left;
    painter->setPen(kText);
    painter->setFont(PaintedRowDelegate::font(15));
    // The name is one 22 px line aligned with the box's top and is cut off with an ellipsis at the
    // column width.
    const QRect titleRect(left, imageRect.top(), width, 22);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(titleLabel, Qt::ElideRight, width));

    painter->setPen(kDetail);
    painter->setFont(PaintedRowDelegate::font(12));
    // The options start 4 px under the name in a 32 px box with word wrap, so anything beyond that
    // height is clipped.
    const QRect detailRect(left, titleRect.bottom() + 4, width, 32);
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detailLabel);

    // The points line is pinned to the box's bottom, so name and points frame the picture whatever
    // the options text holds.
    const QRect pointRect(left, imageRect.bottom() - 22, width, 22);
    pointLabel.paint(painter, pointRect, PaintedRowDelegate::font(15), kText);
}
