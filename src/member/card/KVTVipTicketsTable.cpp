/*
 * Sizes and paints the rows of a gift table and turns taps into header-delegate calls. Each row is
 * a Row value stored under RowListModel::RowRole. appendSection adds a header, then a detail row
 * when unfolded, then a gap when asked. hitRegions names a header's use and details areas, and the
 * regionTapped handler maps those names back to delegate calls.
 */
#include "member/card/KVTVipTicketsTable.h"

#include "member/card/KVTVipTicketsCell.h"
#include "platform/MainScreen.h"
#include "platform/RowListModel.h"

#include <QPainter>

KVTVipTicketsTable::KVTVipTicketsTable(QAbstractItemView *view, QObject *delegateObject,
                                       KVTVipHeaderFooterView::Delegate *delegate)
    : PaintedRowDelegate(view)
    , m_delegateObject(delegateObject)
    , m_delegate(delegate)
{
    connect(this, &PaintedRowDelegate::regionTapped, this, [this](const QModelIndex &index, const QVariant &value) {
        // Once the delegate object is gone, taps do nothing.
        if (!m_delegateObject)
            return;
        const Row row = index.data(RowListModel::RowRole).value<Row>();
        if (row.kind != Row::Header)
            return;
        const QString action = value.toString();
        if (action == QLatin1String("detail"))
            m_delegate->btnClickLoadDetail(row.header);
        else if (action == QLatin1String("use") && row.header.useState)
            m_delegate->btnClickLoadAllTickets(row.header);
    });
}

void KVTVipTicketsTable::appendSection(QVariantList &rows, const KVTVipHeaderFooterView &header, bool unfolded,
                                       bool gap, int detailHeight)
{
    Row head;
    head.kind = Row::Header;
    head.header = header;
    rows << QVariant::fromValue(head);
    if (unfolded) {
        Row detail;
        detail.kind = Row::Detail;
        detail.model = header.model;
        // The tickets page passes 92. A height of zero or less makes rowHeight measure the texts
        // instead.
        detail.fixedHeight = detailHeight;
        rows << QVariant::fromValue(detail);
    }
    if (gap) {
        Row spacer;
        spacer.kind = Row::Gap;
        rows << QVariant::fromValue(spacer);
    }
}

int KVTVipTicketsTable::rowHeight(const QModelIndex &index, int width) const
{
    const Row row = index.data(RowListModel::RowRole).value<Row>();
    switch (row.kind) {
    case Row::Header:
        return KVTVipHeaderFooterView::kHeight;
    case Row::Gap:
        return kGapHeight;
    case Row::Detail:
        // Example: a fixed 92 gives 92. Otherwise a cell is built from the record just to measure
        // it at this width.
        return row.fixedHeight > 0 ? row.fixedHeight : KVTVipTicketsCell(row.model).height(width);
    }
    return 0;
}

QList<PaintedRowDelegate::HitRegion> KVTVipTicketsTable::hitRegions(const QRect &rect, const QModelIndex &index) const
{
    const Row row = index.data(RowListModel::RowRole).value<Row>();
    if (row.kind != Row::Header)
        return {};
    // The use area first: it lies over the right end of the details area.
    return {{row.header.useArea(rect), row.header.useState ? QStringLiteral("use") : QStringLiteral("none")},
            {row.header.detailArea(rect), QStringLiteral("detail")}};
}

void KVTVipTicketsTable::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const Row row = index.data(RowListModel::RowRole).value<Row>();
    // Every row is first filled with the list's background colour, so a gap row shows only that.
    p->fillRect(rect, QColor(241, 242, 246));
    switch (row.kind) {
    case Row::Header:
        // The narrow flag is taken from the main screen's width, not from the row's.
        row.header.paint(p, rect, MainScreen::width() == 320);
        break;
    case Row::Detail:
        KVTVipTicketsCell(row.model).paint(p, rect);
        break;
    case Row::Gap:
        break;
    }
}
