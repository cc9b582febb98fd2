/*
 * Paints the option rows and the total row of the product page from item roles. The option row's
 * geometry comes only from the static buttonsPerRow, rowHeight and buttonRects, so paint, sizeHint
 * and hitTest place buttons the same way and a click lands on the button drawn under it. hitTest
 * is static and holds no state, so the view's click handling can call it with a row's rectangle.
 * The total row is drawn from totalText alone.
 */
#include "mall/product/KVTGoodsDetailsTableViewCell.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const QColor kSelected(245, 93, 118);
const QColor kText(53, 53, 53);
const QColor kBorder(173, 182, 186);
const QColor kTotal(255, 138, 15);

QList<KVTProductOption> optionsOf(const QModelIndex &index)
{
    // A row without OptionsRole gives an empty list, which draws only the title.
    return index.data(KVTGoodsDetailsTableViewCell::OptionsRole).value<QList<KVTProductOption>>();
}
} // namespace

KVTGoodsDetailsTableViewCell::KVTGoodsDetailsTableViewCell(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

int KVTGoodsDetailsTableViewCell::buttonsPerRow(const QString &category)
{
    if (category == QStringLiteral("尺寸"))
        return 2;
    if (category == QStringLiteral("规格"))
        return 3;
    // Any other title, colour, pattern or unknown, gets four buttons a line.
    return 4;
}

int KVTGoodsDetailsTableViewCell::rowHeight(int optionCount, int perRow)
{
    // No options or no count per line leave only the title's height.
    if (optionCount <= 0 || perRow <= 0)
        return kTitleHeight;
    // Rounds up: 5 options at 3 a line need 2 lines, so the row is 40 + 2 × 33 = 106.
    const int lines = (optionCount + perRow - 1) / perRow;
    return kTitleHeight + kLineHeight * lines;
}

QList<QRect> KVTGoodsDetailsTableViewCell::buttonRects(int optionCount, int perRow, int rowWidth)
{
    QList<QRect> rects;
    if (perRow <= 0)
        return rects;
    // The row width less one margin before each button and one after the last, shared out: at 375
    // wide and 2 a line each button is (375 − 45) / 2 = 165.
    const double width = double(rowWidth - kMargin * (perRow + 1)) / perRow;
    for (int i = 0; i < optionCount; ++i) {
        const int column = i % perRow;
        const int line = i / perRow;
        // The second button of that line starts at floor(15 + 1 × (165 + 15)) = 195; the button's
        // width is truncated to whole pixels.
        const int x = int(std::floor(kMargin + column * (width + kMargin)));
        rects.append(QRect(x, kTitleHeight + line * kLineHeight, int(width), kButtonHeight));
    }
    return rects;
}

StyledText KVTGoodsDetailsTableViewCell::totalText(qint64 total)
{
    StyledText text(QStringLiteral("使用积分总计： %1 积分").arg(total));
    const int length = int(text.toPlainText().size());
    // All but the last two characters, the unit, are drawn at 15 and the unit at 12: for a total
    // of 100 the text has 14 characters, so 0 to 11 are at 15 and 12 to 13 at 12.
    text.setPixelSize(0, length - 2, 15);
    text.setPixelSize(length - 2, 2, 12);
    // Colours from index 7 to the end, the space, number and unit after the seven-character label,
    // in kTotal.
    text.setColor(7, length - 7, kTotal);
    return text;
}

std::optional<KVTIndexPathButton> KVTGoodsDetailsTableViewCell::hitTest(const QModelIndex &index,
                                                                        const QRect &rowRect, const QPoint &pos)
{
    // Only option rows have buttons; a click between rows gives an invalid index and no hit.
    if (!index.isValid() || index.data(KindRole).toInt() != OptionRow)
        return std::nullopt;
    const QString category = index.data(Qt::DisplayRole).toString();
    const QList<KVTProductOption> options = optionsOf(index);
    const QList<QRect> rects = buttonRects(int(options.size()), buttonsPerRow(category), rowRect.width());
    // The rectangles are relative to the row, so the view point is moved into the row first.
    const QPoint local = pos - rowRect.topLeft();
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(local)) {
            KVTIndexPathButton button;
            button.row = index.row();
            // The list has one section, so section is always 0.
            button.section = 0;
            button.category = category;
            button.selectDict = options.at(i);
            return button;
        }
    }
    return std::nullopt;
}

void KVTGoodsDetailsTableViewCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    QFont font = option.font;
    // The total row is the styled text inset by the margins at each side, with no title or
    // buttons.
    if (index.data(KindRole).toInt() == TotalRow) {
        font.setPixelSize(15);
        totalText(index.data(TotalRole).toLongLong())
            .paint(painter, option.rect.adjusted(kMargin, 0, -kMargin, 0), font, kText);
        painter->restore();
        return;
    }

    const QString category = index.data(Qt::DisplayRole).toString();
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(kText);
    // Plain text: option texts come from the service.
    painter->drawText(QRect(option.rect.left() + kMargin, option.rect.top(), option.rect.width() - 2 * kMargin,
                            kTitleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, category);

    const QList<KVTProductOption> options = optionsOf(index);
    const QString selected = index.data(SelectedRole).toString();
    const QList<QRect> rects = buttonRects(int(options.size()), buttonsPerRow(category), option.rect.width());
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < rects.size(); ++i) {
        // Half a pixel in on every side, so the antialiased 1 pixel outline falls on whole pixels.
        const QRectF r = QRectF(rects.at(i).translated(option.rect.topLeft())).adjusted(0.5, 0.5, -0.5, -0.5);
        // A button is selected when its bizvalue equals the row's SelectedRole value.
        const bool isSelected = options.at(i).bizvalue == selected;
        QPainterPath path;
        path.addRoundedRect(r, 3, 3);
        painter->fillPath(path, isSelected ? kSelected : QColor(Qt::white));
        painter->setPen(QPen(isSelected ? kSelected : kBorder, 1));
        painter->drawPath(path);
        painter->setPen(isSelected ? QColor(Qt::white) : kText);
        const QString text = painter->fontMetrics().elidedText(options.at(i).bizdesc, Qt::ElideRight,
                                                               int(r.width()) - 4);
        painter->drawText(r, Qt::AlignCenter, text);
    }
    painter->restore();
}

QSize KVTGoodsDetailsTableViewCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An empty option rect falls back to a 375 wide row, as the header cell does.
    const int width = option.rect.width() > 0 ? option.rect.width() : 375;
    if (index.data(KindRole).toInt() == TotalRow)
        return QSize(width, kTotalRowHeight);
    const QString category = index.data(Qt::DisplayRole).toString();
    return QSize(width, rowHeight(int(optionsOf(index).size()), buttonsPerRow(category)));
}
