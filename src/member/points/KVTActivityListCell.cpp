/*
 * Draws one points activity as a remote picture against the row's bottom edge, over the grey page
 * colour.
 */
#include "member/points/KVTActivityListCell.h"

#include "ui/KVTBanner.h"
#include "platform/RowListModel.h"

#include <QPainter>
#include <cmath>

KVTActivityListCell::KVTActivityListCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTActivityListCell::rowHeight(const QModelIndex &, int) const
{
    // 145 + lround(6.75) = 145 + 7 = 152 for every row, whatever the width.
    return kPictureHeight + int(std::lround(kGap));
}

void KVTActivityListCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto activity = index.data(RowListModel::RowRole).value<KVTBanner>();
    p->fillRect(rect, QColor(241, 242, 246));
    // Bottom-aligned: in a 152-high row at y 0, bottom() is 151, so the picture starts at y 7 and
    // the gap above it stays grey.
    const QRect picture(rect.x(), rect.bottom() + 1 - kPictureHeight, rect.width(), kPictureHeight);
    drawRemoteImage(p, picture, activity.imageUrl, QStringLiteral("活动@2"));
}
