/*
 * Paints a gift's section header and supplies the rectangles its table uses for hit testing. All
 * geometry hangs off arrowRect, which sits 35 px in from the row's right edge and is centred
 * vertically. The use area and the ticket label are placed relative to the arrow, and the details
 * area covers everything but the right 80 px. paint draws a bundled background picture if one
 * exists, otherwise a drawn card. It then draws the name, number and validity from x + 32, the
 * arrow, and the ticket label.
 */
#include "member/card/KVTVipHeaderFooterView.h"

#include "platform/NamedImage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// A default QFont with only its pixel size changed.
QFont systemFont(int pixelSize)
{
    QFont f;
    f.setPixelSize(pixelSize);
    return f;
}
} // namespace

StyledText KVTVipHeaderFooterView::countText(qsizetype count)
{
    const QString text = QStringLiteral("%1张").arg(count);
    // Every character but the last is set to 25 px and the final 张 to 14 px. For 12 the text "12张"
    // has size 3, so characters (0, 2) are 25 px and (2, 1) is 14 px.
    return StyledText(text).setPixelSize(0, int(text.size()) - 1, 25).setPixelSize(int(text.size()) - 1, 1, 14);
}

QString KVTVipHeaderFooterView::timeText(const KVTVipTicketsModel &model)
{
    // A missing date counts as none.
    const QString start = model.validStartTime;
    const QString end = model.validEndTime;
    // Both dates missing means long-term validity.
    if (start.isEmpty() && end.isEmpty())
        return QStringLiteral("有效期: 长期有效");
    if (!start.isEmpty() && !end.isEmpty())
        return QStringLiteral("有效期: %1至%2").arg(start, end);
    if (start.isEmpty())
        return QStringLiteral("有效期: 截止至%1").arg(end);
    return {};
}

QString KVTVipHeaderFooterView::numberText(const KVTVipTicketsModel &model)
{
    return QStringLiteral("编号: %1").arg(model.giftNumber);
}

QString KVTVipHeaderFooterView::backgroundImage() const
{
    // An unusable record gets the grey picture whatever its type. Otherwise this goes by the
    // header's own giftType, set by its owner, not by model.giftType.
    if (!useState)
        return QStringLiteral("me@2_125");
    return giftType == QLatin1String("2") ? QStringLiteral("me@2_113") : QStringLiteral("me@2_104");
}

bool KVTVipHeaderFooterView::showsArrow() const
{
    // Only a usable record whose model type is "1" gets the arrow.
    return useState && model.giftType == QLatin1String("1");
}

QColor KVTVipHeaderFooterView::ticketsLabelColor() const
{
    // Any other type of a usable record gives an invalid QColor, which paint replaces with white.
    if (!useState)
        return QColor(168, 166, 170);
    if (model.giftType == QLatin1String("1"))
        return QColor(71, 204, 199);
    if (model.giftType == QLatin1String("2"))
        return QColor(249, 167, 52);
    return {};
}

QRect KVTVipHeaderFooterView::arrowRect(const QRect &rect) const
{
    // For a row at (0, 0, 375, 92) the arrow is (340, 41, 10, 10).
    return QRect(rect.x() + rect.width() - 35, rect.y() + (rect.height() - 10) / 2, 10, 10);
}

QRect KVTVipHeaderFooterView::useArea(const QRect &rect) const
{
    const QRect arrow = arrowRect(rect);
    // It starts 60 px left of the arrow and is 80 px wide. In the 375 px example that is x 280 to
    // 359, overlapping the details area's last 15 px.
    return QRect(arrow.x() + arrow.width() - 70, rect.y(), 80, rect.height());
}

QRect KVTVipHeaderFooterView::detailArea(const QRect &rect) const
{
    // The 80 px left out on the right match the use area's width.
    return QRect(rect.x(), rect.y(), rect.width() - 80, rect.height());
}

QRect KVTVipHeaderFooterView::ticketsLabelRect(const QRect &rect, bool narrowScreen) const
{
    const QRect arrow = arrowRect(rect);
    // 50 px when usable; otherwise 68 on a narrow screen and 63 elsewhere.
    const int w = useState ? 50 : (narrowScreen ? 68 : 63);
    // Example row (0, 0, 375, 92): the arrow centre x is 344, so the label is (289, 16, 50, 60).
    return QRect(arrow.center().x() - 55, rect.y() + (rect.height() - 60) / 2, w, 60);
}

void KVTVipHeaderFooterView::paint(QPainter *p, const QRect &rect, bool narrowScreen) const
{
    // save and restore keep the pen, brush, font and render hints from leaking into the next row
    // painted with the same painter.
    p->save();
    const QRect card(rect.x() + 15, rect.y(), rect.width() - 30, rect.height());
    // The cards and the arrow are drawn when the app bundles no picture of
    // that name.
    const QPixmap background = NamedImage::exists(backgroundImage()) ? NamedImage::pixmap(backgroundImage()) : QPixmap();
    const QRect label = ticketsLabelRect(rect, narrowScreen);
    // Where the coloured part of the drawn card ends and the stub begins.
    const int stubX = label.x() - 6;
    if (!background.isNull()) {
        p->drawPixmap(card, background);
    } else {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawRoundedRect(card, 6, 6);
        const QColor base = !useState ? QColor(190, 190, 196)
                                      : (giftType == QLatin1String("2") ? QColor(255, 180, 72) : QColor(72, 196, 192));
        p->setBrush(base);
        // The plain rectangle 8 px wide just left of stubX squares off the coloured part's right
        // corners, so only its left corners stay rounded.
        p->drawRoundedRect(QRect(card.x(), card.y(), stubX - card.x(), card.height()), 6, 6);
        p->drawRect(QRect(stubX - 8, card.y(), 8, card.height()));
        p->setPen(QPen(QColor(225, 225, 225), 1, Qt::DashLine));
        // A dashed line marks the perforation between the coloured part and the stub.
        p->drawLine(stubX, card.y() + 6, stubX, card.bottom() - 6);
    }

    const int W = rect.width();
    const int x = rect.x() + 32;
    // Goes by this row's width. The narrowScreen argument comes from the screen and only sizes the
    // ticket label.
    const bool narrowView = W == 320;
    p->setPen(Qt::white);
    const QFont titleFont = systemFont(narrowView ? 14 : 15);
    p->setFont(titleFont);
    // The title stops 4 px short of the stub and is cut with an ellipsis, not wrapped.
    const QRect title(x, rect.y() + 17, stubX - x - 4, 16);
    p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(titleFont).elidedText(model.name, Qt::ElideRight, title.width()));
    const QRect number(x, title.bottom() + 1 + 10, stubX - x - 4, 13);
    p->setFont(systemFont(14));
    p->drawText(number, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(numberText(model), Qt::ElideRight, number.width()));
    // The validity shrinks to fit its width.
    const QRect time(x, number.bottom() + 1 + 5, std::min(W - 110, stubX - x - 4), 16);
    const QString validity = timeText(model);
    int size = narrowView ? 14 : 15;
    // Drops one pixel at a time from 14 or 15. At 8 px it stops and draws even if the text still
    // overflows.
    while (size > 8 && QFontMetrics(systemFont(size)).horizontalAdvance(validity) > time.width())
        --size;
    p->setFont(systemFont(size));
    p->drawText(time, Qt::AlignLeft | Qt::AlignVCenter, validity);

    if (showsArrow()) {
        const QString arrowName = QStringLiteral("me@2_38");
        const QPixmap arrow = NamedImage::exists(arrowName) ? NamedImage::pixmap(arrowName) : QPixmap();
        const QRect a = arrowRect(rect);
        if (!arrow.isNull()) {
            p->drawPixmap(a, arrow);
        } else {
            p->setPen(QPen(ticketsLabelColor(), 2));
            p->drawLine(a.topLeft() + QPoint(2, 0), QPoint(a.right() - 1, a.center().y()));
            p->drawLine(QPoint(a.right() - 1, a.center().y()), a.bottomLeft() + QPoint(2, 0));
        }
    }

    // An invalid colour from ticketsLabelColor falls back to white.
    const QColor color = ticketsLabelColor().isValid() ? ticketsLabelColor() : QColor(Qt::white);
    QFont labelFont = systemFont(19);
    if (useState && model.status != QLatin1String("1")) {
        // One line, shrinking to fit.
        int s = 19;
        while (s > 8 && ticketsLabel.sizeFor(systemFont(s)).width() > label.width())
            --s;
        labelFont = systemFont(s);
    }
    const Qt::Alignment align = (useState ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    // Usable labels may wrap ("点击使用" over two lines).
    ticketsLabel.paint(p, label.adjusted(-6, 0, 0, 0), labelFont, color, align, useState && model.status == QLatin1String("1"));
    p->restore();
}
