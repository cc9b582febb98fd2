#pragma once

#include "platform/StyledText.h"

#include <QJsonObject>
#include <QString>

class QPainter;
class QRect;

// One voucher of the exchange confirmation: its mark, the points it takes
// off and its last day of validity.
class KVTGiftTableViewCell
{
public:
    StyledText titlelabel;
    // Named picture of the mark: chosen or not.
    QString titleImageView;
    QString timeLabel;

    // A row for the voucher dictionary; selected draws the chosen mark.
    static KVTGiftTableViewCell withGift(const QJsonObject &gift, bool selected);
    // "有效期至 yyyy/MM/dd"; a date that cannot be read is shown as sent.
    static QString validityText(const QJsonValue &validEndTime);

    void paint(QPainter *painter, const QRect &rect) const;
};
