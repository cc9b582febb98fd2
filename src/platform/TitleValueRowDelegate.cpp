/*
 * Paints the rows of a settings-style list from the QJsonObject each row carries under
 * RowListModel::RowRole, and sizes them by the same object.
 */
#include "platform/TitleValueRowDelegate.h"

#include "platform/RowListModel.h"

#include <QJsonObject>
#include <QPainter>

namespace {
QJsonObject rowOf(const QModelIndex &index)
{
    return index.data(RowListModel::RowRole).toJsonObject();
}
} // namespace

int TitleValueRowDelegate::rowHeight(const QModelIndex &index, int) const
{
    const QJsonObject row = rowOf(index);
    // Gap rows default to 10 px and other rows to 44; an explicit "height" wins in both cases.
    if (row.value(QLatin1String("gap")).toBool())
        return row.value(QLatin1String("height")).toInt(10);
    return row.value(QLatin1String("height")).toInt(44);
}

void TitleValueRowDelegate::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const QJsonObject row = rowOf(index);
    if (row.value(QLatin1String("gap")).toBool()) {
        painter->fillRect(rect, QColor(0xf1, 0xf2, 0xf6));
        return;
    }
    painter->fillRect(rect, Qt::white);
    QRect inner = rect.adjusted(15, 0, -15, 0);
    // A row with no "chevron" key shows the mark.
    if (row.value(QLatin1String("chevron")).toBool(true)) {
        const QPoint c(inner.right() - 4, inner.center().y());
        painter->setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 1.5));
        painter->drawLine(c + QPoint(-4, -5), c);
        painter->drawLine(c, c + QPoint(-4, 5));
        // The 16 px taken off keep the right-aligned value clear of the chevron.
        inner.setRight(inner.right() - 16);
    }
    painter->setFont(font(16));
    painter->setPen(QColor(0x23, 0x23, 0x23));
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, row.value(QLatin1String("title")).toString());

    // Title and value are drawn into the same rectangle, one aligned left and the other right.
    painter->setFont(font(15));
    painter->setPen(QColor(0x99, 0x99, 0x99));
    painter->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, row.value(QLatin1String("value")).toString());
}
