#pragma once

#include "member/card/KVTVipHeaderFooterView.h"
#include "platform/PaintedRowDelegate.h"

#include <QPointer>

// The gift lists of the member card and the all-tickets page as one painted
// list: each section flattened into its header row, its detail row while
// unfolded, and a gap row. Header taps go to the headers' delegate: the
// details area unfolds, the use area uses; a disabled use area takes the
// tap and does nothing.
class KVTVipTicketsTable : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kGapHeight = 8; // 7.5 points, on whole pixels

    struct Row
    {
        enum Kind { Header, Detail, Gap };
        Kind kind = Header;
        KVTVipHeaderFooterView header; // Header rows
        KVTVipTicketsModel model;      // Detail rows
        int fixedHeight = 0;           // Detail rows: 0 sizes to the texts
        bool operator==(const Row &other) const
        {
            return kind == other.kind && header.tag == other.header.tag && model == other.model;
        }
    };

    // Appends a section's rows: its header, its detail row while unfolded
    // (detailHeight high; 0 sizes it to its texts) and, with gap, a gap.
    static void appendSection(QVariantList &rows, const KVTVipHeaderFooterView &header, bool unfolded, bool gap,
                              int detailHeight = 0);

    // The delegate is not owned; delegateObject tells whether it is alive.
    KVTVipTicketsTable(QAbstractItemView *view, QObject *delegateObject, KVTVipHeaderFooterView::Delegate *delegate);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;

private:
    QPointer<QObject> m_delegateObject;
    KVTVipHeaderFooterView::Delegate *m_delegate;
};
Q_DECLARE_METATYPE(KVTVipTicketsTable::Row)
