#pragma once

#include "platform/PaintedRowDelegate.h"
#include "ui/KVTNewsModel.h"

// The news row, painted: headline, summary under it and the thumbnail on
// the right. The new-item mark and the headline's left margin are inputs
// per row; this list shows no mark and a 10-point margin.
class KVTNewsDetialXibCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;
    static constexpr int kMarginLeft = 10;

    // What a row shows besides its record.
    struct Look
    {
        bool showsMark = false;
        int titleLeft = kMarginLeft;
        bool operator==(const Look &) const = default;
    };

    explicit KVTNewsDetialXibCell(QAbstractItemView *view, int rowHeight = kRowHeight);

    // The look of row: the list's own by default.
    virtual Look lookForRow(int row) const;

    // Where the parts of a row at rect go (also what tests measure).
    static QRect thumbnailRect(const QRect &rect);
    static QRect markRect(const QRect &rect);
    static QRect titleRect(const QRect &rect, int titleLeft);
    static QRect detailRect(const QRect &rect);

    static KVTNewsModel newsAt(const QModelIndex &index);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;

private:
    int m_rowHeight;
};
