/*
 * Lays out nine small Info circles in a 3x3 grid, tagged 1 to 9 row by row, and repositions them
 * on each resize.
 */
#include "account/gesture/PCCircleInfoView.h"

#include "account/gesture/PCCircle.h"

PCCircleInfoView::PCCircleInfoView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("infoView"));
    setAttribute(Qt::WA_TranslucentBackground);
    for (int i = 0; i < 9; ++i) {
        auto *circle = new PCCircle(this);
        circle->setType(PCCircle::Info);
        circle->setTag(i + 1);
        m_circles.append(circle);
    }
}

void PCCircleInfoView::resizeEvent(QResizeEvent *)
{
    const qreal side = 10;
    // Worked example: a width of 90 gives a margin of (90-30)/3 = 20. The columns then sit at x =
    // 10, 40 and 70, leaving 10 pixels at each edge.
    const qreal margin = (width() - 30) / 3.0;
    for (int i = 0; i < m_circles.size(); ++i) {
        const qreal x = margin / 2 + (i % 3) * (side + margin);
        const qreal y = margin / 2 + (i / 3) * (side + margin);
        m_circles.at(i)->setGeometry(qRound(x), qRound(y), int(side), int(side));
    }
}
