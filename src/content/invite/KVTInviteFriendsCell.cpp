/*
 * Paints one fixed-height row per invited friend. The name starts at the left, the mobile number
 * starts at a margin that depends on the screen width, and the date and time sit right-aligned at
 * the far end, with a one-pixel divider under the row. Each row's data is read from the model's
 * row role as a friend record.
 */
#include "content/invite/KVTInviteFriendsCell.h"

#include "content/invite/KVTFriendModel.h"
#include "platform/MainScreen.h"
#include "platform/RowListModel.h"

#include <QPainter>

KVTInviteFriendsCell::KVTInviteFriendsCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

// Margin from the row's left edge in pixels: 80 only for a screen exactly 320 wide and 100 for any
// other width, so 375 gives 100.
int KVTInviteFriendsCell::mobileMargin(int screenWidth)
{
    return screenWidth == 320 ? 80 : 100;
}

int KVTInviteFriendsCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTInviteFriendsCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto f = index.data(RowListModel::RowRole).value<KVTFriendModel>();
    p->save();
    p->fillRect(rect, Qt::white);
    p->setFont(font(13));
    p->setPen(QColor(53, 53, 53));
    const int mobileX = rect.x() + mobileMargin(MainScreen::width());
    const QFontMetrics fm = p->fontMetrics();
    // The name starts 15 in and is 20 narrower than the gap to the mobile number, so it ends 5
    // pixels before it; a margin of 100 gives an 80-wide name column.
    const QRect nameRect(rect.x() + 15, rect.y(), mobileX - rect.x() - 20, rect.height());
    p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(f.name, Qt::ElideRight, nameRect.width()));
    const int timeW = 50;
    const int dateW = 85;
    // Time and date are laid out from the right: the time sits 15 pixels from the right edge and
    // the date sits directly to its left with no gap.
    const QRect timeRect(rect.right() - 15 - timeW, rect.y(), timeW, rect.height());
    const QRect dateRect(timeRect.x() - dateW, rect.y(), dateW, rect.height());
    // The mobile column takes whatever is left up to 5 pixels before the date, clamped to zero so
    // a narrow row cannot give a negative width.
    const QRect mobileRect(mobileX, rect.y(), std::max(0, dateRect.x() - mobileX - 5), rect.height());
    p->drawText(mobileRect, Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(f.mobile, Qt::ElideRight, mobileRect.width()));
    p->setPen(QColor(153, 153, 153));
    p->drawText(dateRect, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(f.date, Qt::ElideRight, dateW));
    p->drawText(timeRect, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(f.time, Qt::ElideRight, timeW));
    // The divider lies on the row's bottom pixel line, inset 15 from the left and running to the
    // right edge.
    p->fillRect(QRect(rect.x() + 15, rect.bottom(), rect.width() - 15, 1), QColor(234, 234, 234));
    p->restore();
}
