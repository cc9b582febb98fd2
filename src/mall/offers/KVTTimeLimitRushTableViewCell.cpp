/*
 * A painted delegate for rows of the time-limited rush, always 110 high. Each row shows the
 * product's picture, a name wrapped to two lines, the points and a time line. The m_countdown
 * flag, switched by the screen when the tab changes, decides whether the time line is the alarm
 * plus the product's countdown or the formatted start time.
 */
#include "mall/offers/KVTTimeLimitRushTableViewCell.h"

#include "mall/facade/KVTPointsText.h"
#include "mall/facade/KVTProductModel.h"
#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QDateTime>
#include <QPainter>

KVTTimeLimitRushTableViewCell::KVTTimeLimitRushTableViewCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QString KVTTimeLimitRushTableViewCell::startText(const QString &startTime)
{
    // Read and written in one fixed frame (UTC): the digits never move.
    if (startTime.size() != 19 || startTime.at(10) != QLatin1Char(' '))
        return startTime;
    // Only the fixed 19-character shape with a space at index 10 gets here: left(10) is the date
    // part and mid(11) the time part.
    const QDate date = QDate::fromString(startTime.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(startTime.mid(11), QStringLiteral("HH:mm:ss"));
    // A string of the right shape with impossible values, such as month 13 or hour 25, is also
    // shown as it came.
    if (!date.isValid() || !time.isValid())
        return startTime;
    return QDateTime(date, time, Qt::UTC).toString(QStringLiteral("MM月dd日  HH:mm开抢"));
}

int KVTTimeLimitRushTableViewCell::rowHeight(const QModelIndex &, int) const
{
    return kRowHeight;
}

QRect KVTTimeLimitRushTableViewCell::timeRect(const QRect &rect)
{
    return QRect(rect.x() + 140, rect.y() + 78, rect.width() - 150, 20);
}

StyledText KVTTimeLimitRushTableViewCell::timeText(const QModelIndex &index) const
{
    const auto product = index.data(RowListModel::RowRole).value<KVTProductModel>();
    // On the coming list the line is the start text; on the now list it is the countdown, or empty
    // when the product has no timer.
    if (!m_countdown)
        return StyledText(startText(product.startTime));
    return product.countdown() ? product.countdown()->styledText() : StyledText();
}

void KVTTimeLimitRushTableViewCell::paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const auto product = index.data(RowListModel::RowRole).value<KVTProductModel>();
    p->fillRect(rect, QColor(241, 242, 246));
    // The card stops 8 points short of the row's bottom, leaving a grey gap between rows.
    const QRect card = rect.adjusted(0, 0, 0, -8);
    p->fillRect(card, Qt::white);
    const QRect picture(card.x() + 15, card.y() + 11, 110, 80);
    drawRemoteImage(p, picture, product.pic1url, QStringLiteral("商品详情@2"), PictureFit::Fit);
    const int x = picture.right() + 15;
    const int width = card.right() - 10 - x;
    p->setPen(QColor(53, 53, 53));
    p->setFont(font(15));
    p->drawText(QRect(x, card.y() + 10, width, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                p->fontMetrics().elidedText(product.name, Qt::ElideRight, width * 2 - 20));
    KVTPointsText::pointsText(product.score).paint(p, QRect(x, card.y() + 48, width, 22), font(15),
                                                   QColor(255, 138, 15));
    QRect time = timeRect(rect);
    // In countdown mode the time text moves right by 22 points: 16 for the alarm icon plus a
    // 6-point gap.
    if (m_countdown) {
        p->drawPixmap(QRect(x, time.y() + 2, 16, 16), NamedImage::pixmap(QStringLiteral("rushAlarm")));
        time.setLeft(x + 22);
    } else {
        time.setLeft(x);
    }
    timeText(index).paint(p, time, font(14), QColor(53, 53, 53));
}
