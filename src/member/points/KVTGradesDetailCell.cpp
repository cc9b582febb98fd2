/*
 * Paints one points-ledger row from the KVTGradesDetailModel stored under RowListModel::RowRole.
 * The remark and the date go on the left, and the points and the kind go right-aligned in a
 * 110-pixel column. A 1-pixel divider is drawn last. The row height is fixed, so long text is
 * elided rather than wrapped.
 */
#include "member/points/KVTGradesDetailCell.h"

#include "member/points/KVTGradesDetailModel.h"
#include "platform/RowListModel.h"

#include <QPainter>

namespace {
const QColor kText(53, 53, 53);
const QColor kGrey(153, 153, 153);
const QColor kPink(245, 93, 118);
const QColor kLine(234, 234, 234);
} // namespace

KVTGradesDetailCell::KVTGradesDetailCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTGradesDetailCell::rowHeight(const QModelIndex &, int) const
{
    // Index and width are ignored, so every row is 60 tall. The drawing below is laid out for that
    // height: text bands at y+8 to +30 and y+32 to +50, and the divider on the last pixel row.
    return kRowHeight;
}

void KVTGradesDetailCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTGradesDetailModel>();
    const int pad = 15;
    const int right = 110;
    // save and restore keep the fonts and pens set here from carrying into the next row painted
    // with the same painter.
    p->save();
    p->fillRect(rect, Qt::white);
    // For a 375-wide row: 375 - 30 - 110 = 235 pixels for the remark and the date.
    const int leftW = rect.width() - 2 * pad - right;
    p->setFont(font(14));
    p->setPen(kText);
    p->drawText(QRect(rect.x() + pad, rect.y() + 8, leftW, 22), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.pointremark, Qt::ElideRight, leftW));
    p->setFont(font(12));
    p->setPen(kGrey);
    p->drawText(QRect(rect.x() + pad, rect.y() + 32, leftW, 18), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.acountdate, Qt::ElideRight, leftW));
    const QRect column(rect.right() - pad - right, rect.y() + 8, right, 44);
    p->setFont(font(15));
    p->setPen(kPink);
    // Elided from the left, so the last characters of the points stay visible when the column is
    // too narrow.
    p->drawText(QRect(column.x(), column.y(), right, 22), Qt::AlignRight | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.point, Qt::ElideLeft, right));
    p->setFont(font(12));
    p->setPen(kGrey);
    p->drawText(QRect(column.x(), column.y() + 24, right, 18), Qt::AlignRight | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.lx, Qt::ElideLeft, right));
    // Drawn on rect.bottom(), which is inside the row, so neighbouring rows do not overwrite it.
    p->fillRect(rect.x(), rect.bottom(), rect.width(), 1, kLine);
    p->restore();
}
