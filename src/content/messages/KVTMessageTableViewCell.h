#pragma once

#include "platform/PaintedRowDelegate.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>

// A message row, 69 high: unread dot, title, body line and display time;
// in manage mode a tick box in front.
class KVTMessageTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 69;

    explicit KVTMessageTableViewCell(QAbstractItemView *view);

    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // The display time of a row's send time (the list's clock and zone).
    void setTimeText(std::function<QString(const QString &sendtime)> timeText) { m_timeText = std::move(timeText); }

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;

private:
    bool m_editing = false;
    std::function<QString(const QString &)> m_timeText;
};
