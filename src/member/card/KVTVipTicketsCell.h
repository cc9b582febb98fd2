#pragma once

#include "member/card/KVTVipTicketsModel.h"
#include "platform/StyledText.h"

#include <QList>

class QPainter;
class QRect;

// The detail row of a gift: its rule of use and what it covers (a ticket's
// service content, a voucher's scope). A ticket colours the texts after
// their titles; a record of another type shows nothing.
class KVTVipTicketsCell
{
public:
    static constexpr int kPadding = 12;
    static constexpr int kGap = 6;

    KVTVipTicketsCell() = default;
    explicit KVTVipTicketsCell(const KVTVipTicketsModel &model) { setModel(model); }

    void setModel(const KVTVipTicketsModel &model);
    const StyledText &rowLabel() const { return m_rowLabel; }
    const StyledText &contentLabel() const { return m_contentLabel; }

    int height(int width) const;
    void paint(QPainter *painter, const QRect &rect) const;

    // The text cut to its first count lines at width, the last ending in
    // "…" when more would follow.
    static StyledText firstLines(const StyledText &text, int width, int count);

private:
    struct Line
    {
        int end = 0; // position after the line's last character
        int height = 0;
    };
    static QList<Line> linesOf(const StyledText &text, int width);
    static int heightOf(const QList<Line> &lines, int count);

    StyledText m_rowLabel;
    StyledText m_contentLabel;
};
