/*
 * Paints each row of the service picture list by hand from the KVTBanner stored in it: a grey
 * fill, the picture inset by fixed margins, and, if the entry has a title, a shaded strip along
 * the picture's bottom edge carrying that title. The two static helpers share the same rectangle
 * arithmetic.
 */
#include "member/tabs/KVTServersCell.h"

#include "ui/KVTBanner.h"
#include "platform/RowListModel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
const QColor kBackground(241, 242, 246);
const QColor kTitle(Qt::white);
const QColor kTitleShade(0, 0, 0, 90);
constexpr int kMarginX = 10;
constexpr int kMarginY = 5;
constexpr int kTitleHeight = 30;
} // namespace

KVTServersCell::KVTServersCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

// Example: a 375-wide, 126-high row at 0,0 gives a picture from 10,5 to 364,120, which is 355 by
// 116.
QRect KVTServersCell::backImageRect(const QRect &rect)
{
    return rect.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
}

QRect KVTServersCell::titleLabelRect(const QRect &rect)
{
    const QRect picture = backImageRect(rect);
    // The same row gives a strip 30 high from y 91 to 120, flush with the picture's bottom edge.
    return QRect(picture.left(), picture.bottom() + 1 - kTitleHeight, picture.width(), kTitleHeight);
}

int KVTServersCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTServersCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const KVTBanner link = index.data(RowListModel::RowRole).value<KVTBanner>();
    painter->fillRect(rect, kBackground);
    drawRemoteImage(painter, backImageRect(rect), link.imageUrl, QStringLiteral("活动@2"));
    // Without a title there is neither strip nor text.
    if (link.title.isEmpty())
        return;
    // The service's title is drawn as it is, never read as markup.
    const QRect title = titleLabelRect(rect);
    painter->fillRect(title, kTitleShade);
    const QFont titleFont = font(15, true);
    painter->setFont(titleFont);
    painter->setPen(kTitle);
    const QRect text = title.adjusted(kMarginX, 0, -kMarginX, 0);
    // The text is inset a further 10 on each side, 335 wide in the example, and a longer title is
    // cut with an ellipsis.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(link.title, Qt::ElideRight, text.width()));
}
