/*
 * Paints one exchange record on a white row in two columns: name and exchange date and time on the
 * left, points and pieces right-aligned in a 110-pixel column, with a 1-pixel rule along the
 * bottom.
 */
#include "mall/lists/KVTConvertRecordCell.h"

#include "mall/lists/KVTConvertRecordModel.h"
#include "platform/RowListModel.h"

#include <QPainter>

namespace {
const QColor kText(53, 53, 53);
const QColor kGrey(153, 153, 153);
const QColor kOrange(255, 138, 15);
const QColor kLine(234, 234, 234);
} // namespace

KVTConvertRecordCell::KVTConvertRecordCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTConvertRecordCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTConvertRecordCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto m = index.data(RowListModel::RowRole).value<KVTConvertRecordModel>();
    const int pad = 15;
    const int right = 110;
    p->save();
    p->fillRect(rect, Qt::white);
    // The left column takes the width minus both paddings and the right column: 375 − 30 − 110 =
    // 235 pixels. The row's 64 pixels leave 44 inside for the 22- and 20-pixel lines.
    const QRect left(rect.x() + pad, rect.y() + 10, rect.width() - 2 * pad - right, rect.height() - 20);
    p->setFont(font(14));
    p->setPen(kText);
    p->drawText(QRect(left.x(), left.y(), left.width(), 22), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.name, Qt::ElideRight, left.width()));
    p->setFont(font(12));
    p->setPen(kGrey);
    // The time, when present, follows the date after two spaces; with no time the date stands
    // alone.
    const QString when = m.exchangeTime.isEmpty() ? m.exchangeDate : m.exchangeDate + QStringLiteral("  ") + m.exchangeTime;
    p->drawText(QRect(left.x(), left.y() + 24, left.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(when, Qt::ElideRight, left.width()));

    const QRect column(rect.right() - pad - right, rect.y() + 10, right, rect.height() - 20);
    p->setFont(font(14));
    p->setPen(kOrange);
    p->drawText(QRect(column.x(), column.y(), column.width(), 22), Qt::AlignRight | Qt::AlignVCenter,
                p->fontMetrics().elidedText(m.usepoint + QStringLiteral(" 积分"), Qt::ElideLeft, column.width()));
    p->setFont(font(12));
    p->setPen(kGrey);
    p->drawText(QRect(column.x(), column.y() + 24, column.width(), 20), Qt::AlignRight | Qt::AlignVCenter,
                p->fontMetrics().elidedText(QStringLiteral("x") + m.num, Qt::ElideLeft, column.width()));
    // Drawn on the row's last pixel line as the separator between records.
    p->fillRect(rect.x(), rect.bottom(), rect.width(), 1, kLine);
    p->restore();
}
