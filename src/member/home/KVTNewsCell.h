#pragma once

#include "ui/KVTNewsDetialXibCell.h"

class QListView;
class QWidget;

// The news row of the home and invest tabs: 80 high; the first three rows
// carry the new-item mark, their headline pushed right to make room.
class KVTNewsCell : public KVTNewsDetialXibCell
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;
    static constexpr int kMarkedRows = 3;
    static constexpr int kMarkedTitleLeft = 43;

    explicit KVTNewsCell(QAbstractItemView *view);

    // The list the latest news sit in on those tabs: part of the page, it
    // never scrolls or takes focus itself and starts with no height (the
    // page sets it to its rows).
    static QListView *makeList(QWidget *parent);

    // The look of row: rows 0 to 2 marked at 43, the rest unmarked at 10.
    static Look lookFor(int row);
    Look lookForRow(int row) const override { return lookFor(row); }
};
