#pragma once

#include "platform/PaintedRowDelegate.h"

// Rows of a settings-style page, each a QJsonObject:
//   "title"    text on the left
//   "value"    text on the right (grey)
//   "height"   row height (44 by default)
//   "gap"      true: an empty band between sections, not tappable
//   "chevron"  false hides the disclosure mark
class TitleValueRowDelegate : public PaintedRowDelegate
{
    Q_OBJECT
public:
    using PaintedRowDelegate::PaintedRowDelegate;

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
};
