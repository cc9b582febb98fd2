/*
 * Builds and draws one voucher row of the exchange confirmation. `withGift` turns a voucher's JSON
 * into a value that holds a mark image name, a styled points title and a validity line, and
 * `paint` draws those three into a row rect. Nothing is kept between calls: the page builds a
 * fresh cell each time the row is painted.
 */
#include "mall/exchange/KVTGiftTableViewCell.h"

#include "platform/NamedImage.h"
#include "platform/PaintedRowDelegate.h"
#include "service/JsonMapper.h"

#include <QDate>
#include <QPainter>

namespace {
const QColor kOrange(255, 138, 15);
const QColor kTime(153, 153, 153);
} // namespace

// The sent text is reparsed as yyyy-MM-dd and rewritten with slashes; any value that does not
// parse in that exact form, including an empty one, is put in unchanged after the prefix.
QString KVTGiftTableViewCell::validityText(const QJsonValue &validEndTime)
{
    const QString sent = JsonMapper::textOf(validEndTime);
    const QDate date = QDate::fromString(sent, QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("有效期至 %1").arg(date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : sent);
}

KVTGiftTableViewCell KVTGiftTableViewCell::withGift(const QJsonObject &gift, bool selected)
{
    KVTGiftTableViewCell cell;
    cell.timeLabel = validityText(gift.value(QStringLiteral("validEndTime")));
    // The two image names are the chosen and unchosen marks that `paint` draws at the left of the
    // row.
    cell.titleImageView = selected ? QStringLiteral("login@2_09") : QStringLiteral("login@2_07");
    const QString text = QStringLiteral("%1 积分").arg(JsonMapper::textOf(gift.value(QStringLiteral("giftValue"))));
    // Text is "<value> 积分", so the last two characters are always the unit. For example "5 积分" has
    // length 4: the range (0, 2) makes "5 " 15 px and (2, 2) makes "积分" 12 px.
    cell.titlelabel = StyledText().append(text, kOrange);
    cell.titlelabel.setPixelSize(0, text.size() - 2, 15);
    cell.titlelabel.setPixelSize(text.size() - 2, 2, 12);
    return cell;
}

void KVTGiftTableViewCell::paint(QPainter *painter, const QRect &rect) const
{
    painter->fillRect(rect, Qt::white);
    constexpr int kInset = 15;
    constexpr int kMark = 18;
    // The 18 px mark sits 15 px in from the left and is centred vertically; in a 44 px row its top
    // is 13 px below the row's top.
    const QRect markRect(rect.left() + kInset, rect.top() + (rect.height() - kMark) / 2, kMark, kMark);
    const QPixmap mark = NamedImage::pixmap(titleImageView);
    if (!mark.isNull())
        painter->drawPixmap(markRect, mark);

    // The title starts 10 px right of the mark, which is rect.left() + 43 (15 + 18 + 10). Its
    // width is chosen so it ends at the row's horizontal middle.
    const int left = markRect.right() + 1 + 10;
    const QRect titleRect(left, rect.top(), rect.width() / 2 - left + rect.left(), rect.height());
    titlelabel.paint(painter, titleRect, PaintedRowDelegate::font(15), kOrange);

    painter->setPen(kTime);
    painter->setFont(PaintedRowDelegate::font(12));
    // The validity text takes the right half, right-aligned, and stops 15 px short of the right
    // edge.
    const QRect timeRect(rect.left() + rect.width() / 2, rect.top(), rect.width() / 2 - kInset, rect.height());
    painter->drawText(timeRect, Qt::AlignRight | Qt::AlignVCenter, timeLabel);

    painter->setPen(QColor(236, 236, 238));
    // The separator starts at the 15 px inset and runs to the right edge on the row's bottom pixel
    // line.
    painter->drawLine(rect.left() + kInset, rect.bottom(), rect.right(), rect.bottom());
}
