#pragma once

#include "member/card/KVTVipTicketsModel.h"
#include "platform/StyledText.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// The section header of a gift on the member card and the all-tickets page,
// painted as the head row of its section: background card, name, number,
// validity, the ticket label on the right, the arrow of a usable ticket, a
// use area on the right (enabled only when usable) and a details area over
// the rest. Its owner fills model first, then useState, giftType, the
// ticket label and the tag (the section number).
class KVTVipHeaderFooterView
{
public:
    static constexpr int kHeight = 92;

    // The owner of the headers; both calls come from a tap on a header.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // The details area was tapped: the owner unfolds or folds the section.
        virtual void btnClickLoadDetail(const KVTVipHeaderFooterView &header) = 0;
        // The use area of a usable header was tapped.
        virtual void btnClickLoadAllTickets(const KVTVipHeaderFooterView &header) = 0;
    };

    KVTVipTicketsModel model;
    bool useState = false;
    QString giftType;
    StyledText ticketsLabel;
    int tag = 0;

    // "%ld张": the number large, "张" small.
    static StyledText countText(qsizetype count);
    // The validity line of a record; empty when it has none.
    static QString timeText(const KVTVipTicketsModel &model);
    static QString numberText(const KVTVipTicketsModel &model);

    QString backgroundImage() const;
    bool showsArrow() const;
    // Invalid: the default colour.
    QColor ticketsLabelColor() const;

    QRect arrowRect(const QRect &rect) const;
    QRect useArea(const QRect &rect) const;
    QRect detailArea(const QRect &rect) const;
    QRect ticketsLabelRect(const QRect &rect, bool narrowScreen) const;

    void paint(QPainter *painter, const QRect &rect, bool narrowScreen) const;
};
