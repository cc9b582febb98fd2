/*
 * Paints each member-page row through the standard delegate after clearing its selected, focus and
 * hover states.
 */
#include "member/mine/KVTMineCell.h"

void KVTMineCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    QStyledItemDelegate::paint(painter, plain, index);
}
