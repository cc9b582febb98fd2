#pragma once

#include "platform/PaintedRowDelegate.h"

// A list row of the picture benchmarks: a 90-point picture from the row's
// address and, when asked for, a caption beside it.
class PictureRow : public PaintedRowDelegate
{
public:
    static constexpr int kHeight = 110;
    static constexpr QSize kPicture{90, 90};

    explicit PictureRow(QAbstractItemView *view, bool caption = false);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &, int) const override { return kHeight; }

private:
    bool m_caption;
};
