#pragma once

#include "platform/PaintedRowDelegate.h"

#include <functional>

class QListView;
class QWidget;
class RowListModel;

// A row of the province and city lists: one line of text, the name of the
// row's province or city.
class KVTAdressCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    explicit KVTAdressCell(QAbstractItemView *view);

    // A picker's list filling parent, over model, drawn in this cell's
    // look; a tap on a row calls tapped with the row.
    static QListView *makeList(QWidget *parent, RowListModel *model, const std::function<void(int row)> &tapped);

    // The text a row shows: a province's or a city's name.
    static QString textL(const QModelIndex &index);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &, int) const override { return kHeight; }
};
