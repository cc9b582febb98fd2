#include "ui/KVTNewsDetialXibCell.h"

#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
const QColor kTitle(51, 51, 51);
const QColor kDetail(153, 153, 153);
const QColor kSeparator(230, 230, 230);
constexpr int kThumbWidth = 90;
constexpr int kThumbHeight = 60;
constexpr int kTop = 12;
} // namespace

KVTNewsDetialXibCell::KVTNewsDetialXibCell(QAbstractItemView *view, int rowHeight)
    : PaintedRowDelegate(view)
    , m_rowHeight(rowHeight)
{
}

KVTNewsDetialXibCell::Look KVTNewsDetialXibCell::lookForRow(int) const
{
    return {};
}

KVTNewsModel KVTNewsDetialXibCell::newsAt(const QModelIndex &index)
{
    return index.data(RowListModel::RowRole).value<KVTNewsModel>();
}

QRect KVTNewsDetialXibCell::thumbnailRect(const QRect &rect)
{
    return QRect(rect.right() + 1 - kMarginLeft - kThumbWidth, rect.top() + (rect.height() - kThumbHeight) / 2,
                 kThumbWidth, kThumbHeight);
}

QRect KVTNewsDetialXibCell::markRect(const QRect &rect)
{
    return QRect(rect.left() + kMarginLeft, rect.top() + kTop + 2, 28, 16);
}

QRect KVTNewsDetialXibCell::titleRect(const QRect &rect, int titleLeft)
{
    const int right = thumbnailRect(rect).left() - kMarginLeft;
    return QRect(rect.left() + titleLeft, rect.top() + kTop, qMax(0, right - rect.left() - titleLeft), 20);
}

QRect KVTNewsDetialXibCell::detailRect(const QRect &rect)
{
    const int right = thumbnailRect(rect).left() - kMarginLeft;
    const int top = rect.top() + kTop + 26;
    return QRect(rect.left() + kMarginLeft, top, qMax(0, right - rect.left() - kMarginLeft),
                 qMax(0, rect.bottom() - 8 - top));
}

int KVTNewsDetialXibCell::rowHeight(const QModelIndex &, int) const
{
    return m_rowHeight;
}

void KVTNewsDetialXibCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const KVTNewsModel news = newsAt(index);
    const Look look = lookForRow(index.row());
    painter->fillRect(rect, Qt::white);

    drawRemoteImage(painter, thumbnailRect(rect), news.smaImageUrl, QStringLiteral("资讯@2"));
    if (look.showsMark)
        painter->drawPixmap(markRect(rect), NamedImage::pixmap(QStringLiteral("newsNewMark")));

    // Service texts are drawn as they are, never read as markup.
    const QRect title = titleRect(rect, look.titleLeft);
    const QFont titleFont = font(16);
    painter->setFont(titleFont);
    painter->setPen(kTitle);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(news.title, Qt::ElideRight, title.width()));

    const QRect detail = detailRect(rect);
    const QFont detailFont = font(13);
    painter->setFont(detailFont);
    painter->setPen(kDetail);
    const QFontMetrics metrics(detailFont);
    // At most two lines; the second ends in an ellipsis when cut short.
    QString text = news.resume;
    text = text.left(200).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int lineHeight = metrics.lineSpacing();
    int y = detail.top();
    QString rest = text;
    for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
        int fit = rest.size();
        if (line == 0) {
            while (fit > 0 && metrics.horizontalAdvance(rest.left(fit)) > detail.width())
                --fit;
            if (fit == 0)
                fit = 1;
        }
        const QString part = line == 1 ? metrics.elidedText(rest, Qt::ElideRight, detail.width()) : rest.left(fit);
        painter->drawText(QRect(detail.left(), y, detail.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, part);
        rest = line == 0 ? rest.mid(fit) : QString();
        y += lineHeight + 2;
    }

    painter->fillRect(QRect(rect.left() + kMarginLeft, rect.bottom(), rect.width() - kMarginLeft, 1), kSeparator);
}
