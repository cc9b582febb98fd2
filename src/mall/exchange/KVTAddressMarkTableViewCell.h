#pragma once

#include "mall/address/KVTAddressModel.h"
#include "platform/StyledText.h"

#include <QString>
#include <optional>

class QPainter;
class QRect;

// The delivery-address row of the exchange confirmation: who receives the
// parcel and where, or the hint to add an address when there is none.
class KVTAddressMarkTableViewCell
{
public:
    QString titleLabel;
    QString detailLabel;
    bool waterImageViewHidden = true;
    bool noAddressLabelHidden = true;
    StyledText noAddressLabel;
    // The stretch of noAddressLabel drawn with an underline.
    int noAddressUnderlineStart = 0;
    int noAddressUnderlineLength = 0;

    static KVTAddressMarkTableViewCell withAddress(const std::optional<KVTAddressModel> &address);

    void paint(QPainter *painter, const QRect &rect) const;
};
