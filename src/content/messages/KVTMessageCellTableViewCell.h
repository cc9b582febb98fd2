#pragma once

#include "platform/PaintedRowDelegate.h"

// The one row of the message detail: title and send time, the message
// text, and the sender with the date; as high as its texts need.
class KVTMessageCellTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit KVTMessageCellTableViewCell(QAbstractItemView *view);

    // "yyyy年MM月dd日" of a send time; empty when it cannot be read.
    static QString createTimeText(const QString &sendtime);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;

private:
    struct Layout
    {
        QRect title;
        QRect time;
        QRect message;
        QRect creater;
        QRect createTime;
        int height = 0;
    };
    Layout layoutFor(const QModelIndex &index, const QRect &rect) const;
};
