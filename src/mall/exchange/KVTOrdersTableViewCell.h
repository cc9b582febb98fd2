#pragma once

#include "platform/StyledText.h"

#include <QString>

class PaintedRowDelegate;
class QPainter;
class QRect;

// The product row of the exchange confirmation: picture, name, the chosen
// options and the points of one piece.
class KVTOrdersTableViewCell
{
public:
    // Address of the product picture; empty draws none.
    QString productImageView;
    QString titleLabel;
    QString detailLabel;
    StyledText pointLabel;

    // "%@ 积分" in 15 points, the unit in 12, all in 535353.
    static StyledText pointText(const QString &points);

    // The picture is drawn through the row delegate's remote-image loading.
    void paint(QPainter *painter, const QRect &rect, const PaintedRowDelegate *delegate) const;
};
