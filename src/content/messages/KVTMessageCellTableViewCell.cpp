/*
 * Lays out and paints the single tall row of the message detail. A 10-pixel grey band sits at the
 * top, and below it the title, raw send time, message text, remark and formatted date are stacked
 * on white. layoutFor computes every rectangle and the total height from the wrapped text heights.
 * rowHeight and paintRow both use it, so the measured height and the painted positions agree.
 */
#include "content/messages/KVTMessageCellTableViewCell.h"

#include "content/messages/KVTMyMessageModel.h"
#include "platform/RowListModel.h"

#include <QPainter>

namespace {
// Height of the grey band above the white content.
constexpr int kSectionHeader = 10;
constexpr int kPad = 15;
} // namespace

KVTMessageCellTableViewCell::KVTMessageCellTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

// Only the date part of the send time is used; readSendtime is not asked for the time of day.
QString KVTMessageCellTableViewCell::createTimeText(const QString &sendtime)
{
    QDate date;
    if (!KVTMyMessageModel::readSendtime(sendtime, &date, nullptr))
        return QString();
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

KVTMessageCellTableViewCell::Layout KVTMessageCellTableViewCell::layoutFor(const QModelIndex &index,
                                                                          const QRect &rect) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTMyMessageModel>();
    Layout l;
    const int x = rect.x() + kPad;
    // The text width is at least 1, so wrapping on a zero-wide row still has a width to measure.
    const int w = std::max(1, rect.width() - 2 * kPad);
    // Content begins 15 pixels below the grey band.
    int y = rect.y() + kSectionHeader + 15;
    const int titleH = wrappedHeight(m.title, font(16, true), w);
    l.title = QRect(x, y, w, titleH);
    y += titleH + 6;
    l.time = QRect(x, y, w, 18);
    y += 18 + 15;
    const int messageH = wrappedHeight(m.content, font(15), w);
    l.message = QRect(x, y, w, messageH);
    y += messageH + 20;
    l.creater = QRect(x, y, w, wrappedHeight(m.remark, font(14), w));
    y += l.creater.height() + 4;
    l.createTime = QRect(x, y, w, 18);
    y += 18 + 15;
    // The height counts from the rect's top, which lets rowHeight pass a zero-height rect at the
    // origin. With one-line texts 20, 18, 18 and 18 high: 10+15+20+6+18+15+18+20+18+4+18+15 = 177.
    l.height = y - rect.y();
    return l;
}

int KVTMessageCellTableViewCell::rowHeight(const QModelIndex &index, int width) const
{
    return layoutFor(index, QRect(0, 0, width, 0)).height;
}

void KVTMessageCellTableViewCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTMyMessageModel>();
    const Layout l = layoutFor(index, rect);
    p->save();
    p->fillRect(rect, QColor(241, 242, 246));
    // The white area starts below the band, so the band's 10 pixels keep the grey fill.
    p->fillRect(rect.adjusted(0, kSectionHeader, 0, 0), Qt::white);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    p->setFont(font(16, true));
    p->setPen(QColor(35, 35, 35));
    p->drawText(l.title, flags, m.title);
    p->setFont(font(13));
    p->setPen(QColor(153, 153, 153));
    // The raw sendtime text goes under the title, while the bottom line shows only its formatted
    // date.
    p->drawText(l.time, flags, m.sendtime);
    p->setFont(font(15));
    p->setPen(QColor(85, 85, 85));
    p->drawText(l.message, flags, m.content);
    p->setFont(font(14));
    p->setPen(QColor(102, 102, 102));
    p->drawText(l.creater, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, m.remark);
    p->setFont(font(13));
    p->setPen(QColor(153, 153, 153));
    p->drawText(l.createTime, Qt::AlignRight | Qt::AlignTop, createTimeText(m.sendtime));
    p->restore();
}
