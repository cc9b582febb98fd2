/*
 * Paints one goods row of the mall lists from the KVTProductModel stored under
 * RowListModel::RowRole, at the fixed kRowHeight. The static rect helpers give the picture, title
 * and points boxes that paintRow draws into.
 */
#include "mall/product/KVTGoodsRowCell.h"

#include "mall/facade/KVTPointsText.h"
#include "mall/facade/KVTProductModel.h"
#include "platform/RowListModel.h"

#include <QPainter>

namespace {
const QColor kText(53, 53, 53);
const QColor kPoints(255, 138, 15);
const QColor kLine(234, 234, 234);
} // namespace

KVTGoodsRowCell::KVTGoodsRowCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QRect KVTGoodsRowCell::pictureRect(const QRect &rect)
{
    return QRect(rect.x() + 15, rect.y() + 10, 80, 80);
}

QRect KVTGoodsRowCell::titleRect(const QRect &rect)
{
    const int x = rect.x() + 110;
    // The title spans from 110 px in to 15 px short of the row's right edge; for a row at x 0 with
    // right() 374 that is x 110 and width 249.
    return QRect(x, rect.y() + 12, rect.right() - 15 - x, 42);
}

QRect KVTGoodsRowCell::pointsRect(const QRect &rect)
{
    const QRect title = titleRect(rect);
    return QRect(title.x(), rect.y() + 64, title.width(), 22);
}

int KVTGoodsRowCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

void KVTGoodsRowCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto product = index.data(RowListModel::RowRole).value<KVTProductModel>();
    p->fillRect(rect, Qt::white);
    drawRemoteImage(p, pictureRect(rect), product.pic1url, QStringLiteral("商品详情@2"), PictureFit::Fit);
    p->setPen(kText);
    p->setFont(font(15));
    const QRect title = titleRect(rect);
    p->drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                p->fontMetrics().elidedText(product.name, Qt::ElideRight, title.width() * 2 - 20));
    KVTPointsText::pointsText(product.score).paint(p, pointsRect(rect), font(15), kPoints);
    p->fillRect(rect.x() + 15, rect.bottom(), rect.width() - 15, 1, kLine);
}
