#pragma once

#include "platform/PaintedRowDelegate.h"

// An invited friend: name, mobile number, date and time on one line.
class KVTInviteFriendsCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit KVTInviteFriendsCell(QAbstractItemView *view);

    // Left edge of the mobile number: further right except on 320-wide screens.
    static int mobileMargin(int screenWidth);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
