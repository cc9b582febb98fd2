#pragma once

#include "platform/PaintedRowDelegate.h"
#include "platform/StyledText.h"

// A row of the rush, painted from its KVTProductModel: picture, name,
// points and the time line. On the now list the time line is the alarm and
// the row's own product's countdown; on the coming list the start time.
class KVTTimeLimitRushTableViewCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 110;

    explicit KVTTimeLimitRushTableViewCell(QAbstractItemView *view);

    void setShowsCountdown(bool countdown) { m_countdown = countdown; }
    bool showsCountdown() const { return m_countdown; }

    // "MM月dd日  HH:mm开抢" from "yyyy-MM-dd HH:mm:ss", digits as sent (no
    // time-zone shift); a text of another form is shown as it came.
    static QString startText(const QString &startTime);
    // What the time line of the row shows (without the alarm).
    StyledText timeText(const QModelIndex &index) const;
    static QRect timeRect(const QRect &rect);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;

private:
    bool m_countdown = true;
};
