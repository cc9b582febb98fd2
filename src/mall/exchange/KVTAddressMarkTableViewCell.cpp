/*
 * Builds and paints the delivery-address row of the exchange confirmation. withAddress turns an
 * optional address into the row's fields: with one it fills the title and detail texts and shows
 * the stripe; without one it hides the stripe and prepares a styled hint with a coloured,
 * underlined stretch. paint draws onto a white row the stripe, title, detail, hint and a
 * right-hand chevron, in that order, each only where its field asks for it. The helpers in the
 * anonymous namespace draw the stripe, the line-limited text and the chevron.
 */
#include "mall/exchange/KVTAddressMarkTableViewCell.h"

#include "platform/PaintedRowDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {
const QColor kText(53, 53, 53);
const QColor kHint(85, 162, 255);
const QColor kDetail(102, 102, 102);

// The airmail stripe along the bottom edge of an addressed row.
void paintWaterStripe(QPainter *painter, const QRect &rect)
{
    constexpr int kStripe = 3;
    constexpr int kDash = 24;
    // The band runs from y to y + kStripe, which is one past rect.bottom(), so it ends flush with
    // the row's outer edge: for a bottom of 99, y is 97 and the band ends at 100.
    const int y = rect.bottom() - kStripe + 1;
    painter->save();
    painter->setPen(Qt::NoPen);
    int i = 0;
    // Each dash's top edge runs from x+4 to x+24 and its bottom edge from x to x+20, so neighbours
    // meet along slanted edges. i alternates the two colours. Only a dash's start is tested
    // against rect.right(), so the last dash may run past it.
    for (int x = rect.left(); x < rect.right(); x += kDash, ++i) {
        const QColor color = i % 2 == 0 ? QColor(245, 93, 118) : QColor(77, 174, 242);
        QPainterPath dash;
        dash.moveTo(x + 4, y);
        dash.lineTo(x + kDash, y);
        dash.lineTo(x + kDash - 4, y + kStripe);
        dash.lineTo(x, y + kStripe);
        dash.closeSubpath();
        painter->fillPath(dash, color);
    }
    painter->restore();
}

// Word-wrapped text in whole lines within box; a text longer than the box
// ends its last line in "…" (a long address on a narrow phone).
void paintWholeLines(QPainter *painter, const QRect &box, const QString &text)
{
    const QFontMetrics metrics(painter->font());
    // The line budget comes from the box height: a 34 px box at 17 px line spacing allows 2 lines.
    // A box shorter than one line still gets 1.
    const int lines = qMax(1, box.height() / metrics.lineSpacing());
    QTextLayout layout(text, painter->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QString> shown;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // On the last allowed line, everything from that line's start onward is elided into one
        // line instead of being broken further, so an overlong text ends in "…". With a budget of
        // 1 this happens on the first line.
        if (shown.size() == lines - 1) {
            shown << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
            break;
        }
        shown << text.mid(line.textStart(), line.textLength());
    }
    // The layout only finds where lines break. Drawing is done separately, one drawText per line,
    // each lineSpacing lower.
    layout.endLayout();
    for (int i = 0; i < shown.size(); ++i)
        painter->drawText(QRect(box.left(), box.top() + i * metrics.lineSpacing(), box.width(), metrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignTop, shown.at(i));
}

void paintChevron(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setPen(QPen(QColor(190, 190, 190), 1.5));
    const QPoint c(rect.right() - 18, rect.center().y());
    painter->drawLine(c + QPoint(-4, -6), c);
    painter->drawLine(c, c + QPoint(-4, 6));
    painter->restore();
}
} // namespace

KVTAddressMarkTableViewCell KVTAddressMarkTableViewCell::withAddress(const std::optional<KVTAddressModel> &address)
{
    KVTAddressMarkTableViewCell cell;
    if (address) {
        cell.waterImageViewHidden = false;
        cell.titleLabel = QStringLiteral("收件人：%1  %2").arg(address->name, address->mobile);
        cell.detailLabel = QStringLiteral("收货地址：%1").arg(address->fullAddress);
        cell.noAddressLabelHidden = true;
        return cell;
    }
    cell.waterImageViewHidden = true;
    cell.noAddressLabelHidden = false;
    const QString hint = QStringLiteral("请添加收货地址 以确保商品顺利到达～");
    cell.noAddressLabel = StyledText().append(hint, kText, 14);
    // The coloured stretch and the underline fields below use the same 2 and 6, so a different
    // hint text needs all three updated together.
    cell.noAddressLabel.setColor(2, 6, kHint);
    cell.noAddressUnderlineStart = 2;
    cell.noAddressUnderlineLength = 6;
    return cell;
}

void KVTAddressMarkTableViewCell::paint(QPainter *painter, const QRect &rect) const
{
    painter->fillRect(rect, Qt::white);
    constexpr int kInset = 15;
    // This leaves 15 px on each side plus 20 for the chevron: a 375 px row gives 325 px of text
    // width.
    const int textWidth = rect.width() - 2 * kInset - 20;
    if (!waterImageViewHidden)
        paintWaterStripe(painter, rect);

    painter->setPen(kText);
    if (!titleLabel.isEmpty()) {
        painter->setFont(PaintedRowDelegate::font(14));
        const QRect titleRect(rect.left() + kInset, rect.top() + 12, textWidth, 20);
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(titleLabel, Qt::ElideRight, textWidth));
    }
    if (!detailLabel.isEmpty()) {
        painter->setFont(PaintedRowDelegate::font(13));
        painter->setPen(kDetail);
        // Above the airmail stripe and its margin.
        const int top = rect.top() + 36;
        // The height is capped at 34 and otherwise ends 7 px above the bottom. For a row at top 0
        // and 80 high, the space is 79−7−36+1 = 37, so the cap of 34 applies; for a row 70 high
        // the height is 27.
        const QRect detailRect(rect.left() + kInset, top, textWidth, qMin(34, rect.bottom() - 3 - 4 - top + 1));
        paintWholeLines(painter, detailRect, detailLabel);
    }
    if (!noAddressLabelHidden) {
        auto doc = noAddressLabel.toDocument(PaintedRowDelegate::font(14), kText);
        // The cursor anchors at the start offset and then moves to start+length, selecting that
        // character range. The underline is merged into the selection, so the existing colouring
        // is kept.
        if (noAddressUnderlineLength > 0) {
            QTextCursor cursor(doc.get());
            cursor.setPosition(noAddressUnderlineStart);
            cursor.setPosition(noAddressUnderlineStart + noAddressUnderlineLength, QTextCursor::KeepAnchor);
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            cursor.mergeCharFormat(underline);
        }
        const QSizeF size = doc->size();
        painter->save();
        const QRect area(rect.left() + kInset, rect.top(), textWidth, rect.height());
        painter->setClipRect(area, Qt::IntersectClip);
        // Centres the document vertically: in a 60 px row with a 20 px document it is moved down
        // 20. The clip keeps it inside the side insets.
        painter->translate(area.left(), area.top() + (area.height() - size.height()) / 2);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, kText);
        doc->documentLayout()->draw(painter, context);
        painter->restore();
    }
    // The chevron is drawn last, in both states, 18 px in from the right edge.
    paintChevron(painter, rect);
}
