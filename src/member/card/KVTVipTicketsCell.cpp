/*
 * Builds and paints a gift's detail row. setModel turns a record into two styled texts, height
 * sums their wrapped heights plus padding and gap, and paint draws them on a white card. When the
 * row is given less height than the texts need, paint cuts both to whole lines ending in "…".
 * linesOf lays a text out to get each line's end and height. firstLines uses it to find the
 * longest prefix that still fits in count lines with "…" added.
 */
#include "member/card/KVTVipTicketsCell.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace {
QFont rowFont()
{
    QFont f;
    f.setPixelSize(13);
    return f;
}
// Both titles are four characters, a colon and a space, so colouring starts at index 6.
constexpr int kTitleLength = 6; // "使用规则: " and "服务内容: "
} // namespace

void KVTVipTicketsCell::setModel(const KVTVipTicketsModel &model)
{
    const QString rule = QStringLiteral("使用规则: %1").arg(model.useRule);
    if (model.giftType == QLatin1String("1")) {
        const QString content = QStringLiteral("服务内容: %1").arg(model.serviceContent);
        // Only the text after each title is coloured. A record of another type leaves both labels
        // as they were.
        m_rowLabel = StyledText(rule).setColor(kTitleLength, int(rule.size()) - kTitleLength, QColor(245, 93, 118));
        m_contentLabel = StyledText(content).setColor(kTitleLength, int(content.size()) - kTitleLength,
                                                      QColor(106, 106, 106));
    } else if (model.giftType == QLatin1String("2")) {
        m_rowLabel = StyledText(rule);
        m_contentLabel = StyledText(QStringLiteral("使用范围: %1").arg(model.serviceContent));
    }
}

int KVTVipTicketsCell::height(int width) const
{
    // Subtracts the 15 px card margin and the 12 px padding on each side: width 375 leaves 321.
    const int inner = width - 2 * (15 + kPadding);
    return kPadding + m_rowLabel.sizeFor(rowFont(), inner, true).height() + kGap
        + m_contentLabel.sizeFor(rowFont(), inner, true).height() + kPadding;
}

void KVTVipTicketsCell::paint(QPainter *p, const QRect &rect) const
{
    const QRect card(rect.x() + 15, rect.y(), rect.width() - 30, rect.height());
    p->fillRect(card, Qt::white);
    const int inner = card.width() - 2 * kPadding;
    // A row lower than its texts (a fixed one) shows whole lines only.
    const int space = card.height() - 2 * kPadding - kGap;
    StyledText rowText = m_rowLabel;
    StyledText contentText = m_contentLabel;
    const QList<Line> ruleLines = linesOf(rowText, inner);
    const QList<Line> contentLines = linesOf(contentText, inner);
    if (heightOf(ruleLines, int(ruleLines.size())) + heightOf(contentLines, int(contentLines.size())) > space) {
        // The first rule line sets the line height, else the first content line, else 1, so the
        // division below never divides by zero.
        const int lineHeight = ruleLines.isEmpty() ? (contentLines.isEmpty() ? 1 : contentLines.first().height)
                                                   : ruleLines.first().height;
        // Example: 16 px lines in 62 px give fit 3. The rule keeps up to 2 lines, leaving one for
        // the content when there is any, and the content takes what remains.
        const int fit = qMax(1, space / qMax(1, lineHeight));
        const int ruleFit = int(qMin<qsizetype>(ruleLines.size(), qMax(1, fit - (contentLines.isEmpty() ? 0 : 1))));
        const int contentFit = int(qMin<qsizetype>(contentLines.size(), qMax(0, fit - ruleFit)));
        rowText = firstLines(rowText, inner, ruleFit);
        contentText = firstLines(contentText, inner, contentFit);
    }
    // An empty rule takes no height, so the content begins kGap below the top padding.
    const int ruleHeight = rowText.isEmpty() ? 0 : rowText.sizeFor(rowFont(), inner, true).height();
    const QRect rule(card.x() + kPadding, card.y() + kPadding, inner, ruleHeight);
    rowText.paint(p, rule, rowFont(), QColor(53, 53, 53), Qt::AlignLeft | Qt::AlignTop, true);
    // The content gets everything from below the rule down to the bottom padding.
    const QRect content(rule.x(), rule.bottom() + 1 + kGap, inner, card.bottom() - rule.bottom() - kGap - kPadding);
    contentText.paint(p, content, rowFont(), QColor(53, 53, 53), Qt::AlignLeft | Qt::AlignTop, true);
}

QList<KVTVipTicketsCell::Line> KVTVipTicketsCell::linesOf(const StyledText &text, int width)
{
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    const auto doc = text.toDocument(rowFont(), Qt::black, width, true);
    // Asking for the size forces the layout, so each block's QTextLayout has its lines before they
    // are read.
    doc->size(); // lays the lines out
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // end is the document position just past the line; height is rounded up so summed
            // heights never come out short.
            lines << Line{block.position() + line.textStart() + line.textLength(), int(std::ceil(line.height()))};
        }
    }
    return lines;
}

int KVTVipTicketsCell::heightOf(const QList<Line> &lines, int count)
{
    int height = 0;
    for (int i = 0; i < count && i < lines.size(); ++i)
        height += lines.at(i).height;
    return height;
}

StyledText KVTVipTicketsCell::firstLines(const StyledText &text, int width, int count)
{
    const QList<Line> lines = linesOf(text, width);
    // A count covering every line returns the text untouched; a count of zero or less returns an
    // empty text.
    if (count >= lines.size())
        return text;
    if (count <= 0)
        return StyledText();
    // Cut where the last kept line ends, then back until the text and its
    // "…" still fit in those lines.
    for (int length = lines.at(count - 1).end; length > 0; --length) {
        StyledText cut;
        int left = length;
        QColor lastColor;
        // Rebuilds the prefix run by run, keeping each run's colour, size and weight. The "…"
        // takes the colour of the last run kept.
        for (const StyledText::Run &run : text.runs()) {
            if (left <= 0)
                break;
            const QString part = run.text.left(left);
            cut.append(part, run.color, run.pixelSize, run.bold);
            lastColor = run.color;
            left -= int(part.size());
        }
        const QString kept = cut.toPlainText();
        // Prefixes ending in whitespace are skipped, so "…" never follows a space.
        if (!kept.isEmpty() && kept.back().isSpace())
            continue;
        cut.append(QStringLiteral("…"), lastColor);
        if (linesOf(cut, width).size() <= count)
            return cut;
    }
    // Reached when no prefix of one or more characters fits with its "…".
    return StyledText(QStringLiteral("…"));
}
