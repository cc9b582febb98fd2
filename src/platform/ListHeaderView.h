#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QAbstractItemView;
class QModelIndex;
class QWidget;

// A table's header view for a list: a widget above the first row that
// scrolls away with the rows, while pulling, paging and taps stay the
// list's. The painted rows (PaintedRowDelegate) leave the header's height
// free above the first row; with no rows the header stands at the top.
class ListHeaderView : public QObject
{
    Q_OBJECT
public:
    // Shows header above list's rows, height points high; the list takes
    // it and deletes the one it had. Null takes the header away. The list
    // scrolls by the pixel, its rows sized each on its own, from then on.
    static void set(QAbstractItemView *list, QWidget *header, int height);
    static QWidget *headerOf(const QAbstractItemView *list);
    // The room the header takes above the row at index: its height for the
    // first row, nothing for the others.
    static int roomAbove(const QAbstractItemView *list, const QModelIndex &index);
    // The row's own rectangle in the viewport (visualRect without the room
    // above it).
    static QRect rowRect(const QAbstractItemView *list, const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ListHeaderView(QAbstractItemView *list);
    static ListHeaderView *of(const QAbstractItemView *list);
    void place();

    QAbstractItemView *m_list;
    // Compared only: filters also see a viewport's last events while it goes.
    const QObject *m_viewport;
    QPointer<QWidget> m_header;
    int m_height = 0;
};
