/*
 * Paints a fixed 69-high message row. In edit mode a tick image shows isselect; unread messages
 * get a red dot; the title has the display time at its right; and one simplified line of the body
 * sits below, over a bottom divider. The display time comes from a function the owning list
 * supplies, and without one the time is left blank.
 */
#include "content/messages/KVTMessageTableViewCell.h"

#include "content/messages/KVTMyMessageModel.h"
#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QPainter>

KVTMessageTableViewCell::KVTMessageTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

// Repaints the whole viewport, so every visible row shows or hides its tick at once.
void KVTMessageTableViewCell::setEditing(bool editing)
{
    m_editing = editing;
    if (view())
        view()->viewport()->update();
}

int KVTMessageTableViewCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTMessageTableViewCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTMyMessageModel>();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(rect, Qt::white);
    int left = rect.x() + 15;
    if (m_editing) {
        const QRect tick(left, rect.center().y() - 10, 20, 20);
        // The selection state is shown by choosing between two named images.
        p->drawPixmap(tick, NamedImage::pixmap(m.isselect ? QStringLiteral("login@2_09") : QStringLiteral("login@2_07")));
        // In edit mode the title and body start 12 pixels after the 20-wide tick, so x+15 becomes
        // x+46.
        left = tick.right() + 12;
    }
    // The unread dot stands before the title, which moves right to make room.
    const bool read = m.isRead();
    if (!read) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(255, 59, 48));
        p->drawEllipse(QRectF(left, rect.y() + 19, 8, 8));
    }
    // The 14 pixels cover the 8-wide dot plus a 6-pixel gap.
    const int titleX = read ? left : left + 14;
    const int timeW = 60;
    // In edit mode the time moves 5 pixels closer to the right edge.
    const int timeRight = rect.right() - (m_editing ? 10 : 15);
    p->setFont(font(13));
    p->setPen(QColor(153, 153, 153));
    const QString time = m_timeText ? m_timeText(m.sendtime) : QString();
    p->drawText(QRect(timeRight - timeW, rect.y() + 12, timeW, 20), Qt::AlignRight | Qt::AlignVCenter, time);

    p->setFont(font(15));
    p->setPen(QColor(53, 53, 53));
    // The title ends 8 pixels before the 60-wide time column.
    const int titleW = timeRight - timeW - 8 - titleX;
    p->drawText(QRect(titleX, rect.y() + 12, titleW, 22), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.title, Qt::ElideRight, titleW));
    p->setFont(font(13));
    p->setPen(QColor(153, 153, 153));
    const int detailW = rect.right() - 15 - left;
    p->drawText(QRect(left, rect.y() + 38, detailW, 20), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.content.simplified(), Qt::ElideRight, detailW));
    p->fillRect(QRect(rect.x() + 15, rect.bottom(), rect.width() - 15, 1), QColor(234, 234, 234));
    p->restore();
}
