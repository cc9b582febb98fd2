/*
 * Paints one benchmark row: white background, the row's remote picture inset 10 px, and an
 * optional caption.
 */
#include "PictureRow.h"

#include "platform/RowListModel.h"

#include <QPainter>

PictureRow::PictureRow(QAbstractItemView *view, bool caption)
    : PaintedRowDelegate(view)
    , m_caption(caption)
{
}

void PictureRow::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    painter->fillRect(rect, Qt::white);
    drawRemoteImage(painter, QRect(rect.topLeft() + QPoint(10, 10), kPicture),
                    index.data(RowListModel::RowRole).toString());
    // The caption starts 110 px in, past the 10 px inset plus the 90 px picture.
    if (m_caption)
        painter->drawText(rect.adjusted(110, 10, -10, -10), QStringLiteral("订单 %1").arg(index.row()));
}
