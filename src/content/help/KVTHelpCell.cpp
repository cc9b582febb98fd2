/*
 * Paints help question rows on white. The title wraps between a 15-point left inset and a 40-point
 * right gap, a grey chevron sits 20 points from the right edge and a hairline runs along the
 * bottom from the inset. rowHeight grows the row so the wrapped title fits.
 */
#include "content/help/KVTHelpCell.h"

#include "content/help/KVTQuestion.h"
#include "platform/RowListModel.h"

#include <QPainter>
#include <QPainterPath>

KVTHelpCell::KVTHelpCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

int KVTHelpCell::rowHeight(const QModelIndex &index, int width) const
{
    const auto question = index.data(RowListModel::RowRole).value<KVTQuestion>();
    // Long questions wrap instead of being cut.
    return std::max(kRowHeight, wrappedHeight(question.title, font(15), width - 15 - 40) + 24);
}

void KVTHelpCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto question = index.data(RowListModel::RowRole).value<KVTQuestion>();
    // Save and restore keep the font, pen and antialiasing set here from leaking into the next
    // row.
    p->save();
    p->fillRect(rect, Qt::white);
    p->setFont(font(15));
    p->setPen(QColor(53, 53, 53));
    p->drawText(rect.adjusted(15, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, question.title);
    // Chevron.
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(QColor(199, 199, 204), 2));
    const QPoint c(rect.right() - 20, rect.center().y());
    QPainterPath chevron;
    chevron.moveTo(c.x() - 4, c.y() - 6);
    chevron.lineTo(c.x() + 2, c.y());
    chevron.lineTo(c.x() - 4, c.y() + 6);
    p->drawPath(chevron);
    p->fillRect(QRect(rect.x() + 15, rect.bottom(), rect.width() - 15, 1), QColor(234, 234, 234));
    p->restore();
}
