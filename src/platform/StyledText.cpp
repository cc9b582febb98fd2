/*
 * Holds text as runs, each with an optional colour, pixel size and bold flag. Restyling splits
 * runs at the range's edges, changes the middle parts and joins equal neighbours again. Measuring
 * and painting build a fresh QTextDocument from the runs on each call, with the caller's font and
 * colour filling whatever a run leaves unset.
 */
#include "platform/StyledText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

StyledText::StyledText(const QString &text)
{
    append(text);
}

StyledText &StyledText::append(const QString &text, const QColor &color, int pixelSize, bool bold)
{
    // Empty text adds no run, and text with no runs paints nothing.
    if (!text.isEmpty())
        m_runs.append(Run{text, color, pixelSize, bold});
    return *this;
}

QString StyledText::toPlainText() const
{
    QString out;
    for (const Run &run : m_runs)
        out += run.text;
    return out;
}

template<typename Apply>
StyledText &StyledText::restyle(int start, int length, Apply apply)
{
    // A range that starts before 0 is cut: start -2, length 5 becomes start 0, length 3.
    if (start < 0) {
        length += start;
        start = 0;
    }
    if (length <= 0)
        return *this;
    const int end = start + length;
    QList<Run> out;
    int pos = 0;
    for (const Run &run : std::as_const(m_runs)) {
        const int runStart = pos;
        const int runEnd = pos + int(run.text.size());
        pos = runEnd;
        const int from = qMax(runStart, start);
        const int to = qMin(runEnd, end);
        // Runs outside the range are kept whole; any part of the range past the text's end is
        // ignored.
        if (from >= to) {
            out.append(run);
            continue;
        }
        if (from > runStart)
            out.append(Run{run.text.mid(0, from - runStart), run.color, run.pixelSize, run.bold});
        // Example: runs "Hello" and " world" with setColor(3, 4) (end 7) give "Hel", "lo"
        // recoloured, " w" recoloured and "orld"; the merge then joins "lo" and " w".
        Run middle{run.text.mid(from - runStart, to - from), run.color, run.pixelSize, run.bold};
        apply(middle);
        out.append(middle);
        if (to < runEnd)
            out.append(Run{run.text.mid(to - runStart), run.color, run.pixelSize, run.bold});
    }
    m_runs = out;
    mergeNeighbours();
    return *this;
}

void StyledText::mergeNeighbours()
{
    QList<Run> out;
    for (const Run &run : std::as_const(m_runs)) {
        // Only adjacent runs with equal colour, size and bold are joined, which keeps the fewest
        // runs for the same look.
        if (!out.isEmpty() && out.last().color == run.color && out.last().pixelSize == run.pixelSize
            && out.last().bold == run.bold)
            out.last().text += run.text;
        else
            out.append(run);
    }
    m_runs = out;
}

StyledText &StyledText::setColor(int start, int length, const QColor &color)
{
    return restyle(start, length, [&](Run &run) { run.color = color; });
}

StyledText &StyledText::setPixelSize(int start, int length, int pixelSize)
{
    return restyle(start, length, [&](Run &run) { run.pixelSize = pixelSize; });
}

StyledText &StyledText::setBold(int start, int length, bool bold)
{
    return restyle(start, length, [&](Run &run) { run.bold = bold; });
}

std::unique_ptr<QTextDocument> StyledText::toDocument(const QFont &baseFont, const QColor &baseColor, int width,
                                                      bool wrap, Qt::Alignment alignment) const
{
    auto doc = std::make_unique<QTextDocument>();
    // No margin, so the document's size is that of the text alone.
    doc->setDocumentMargin(0);
    doc->setDefaultFont(baseFont);
    // Only the horizontal part goes to the document; paint places the text vertically.
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);

    QTextCursor cursor(doc.get());
    for (const Run &run : m_runs) {
        QTextCharFormat format;
        QFont font = baseFont;
        // A pixel size of 0 or less keeps the base size, and bold false leaves the base font's
        // weight.
        if (run.pixelSize > 0)
            font.setPixelSize(run.pixelSize);
        if (run.bold)
            font.setBold(true);
        format.setFont(font);
        format.setForeground(run.color.isValid() ? run.color : baseColor);
        // Plain insertion: no markup, no entities, nothing interpreted.
        cursor.insertText(run.text, format);
    }
    if (width >= 0)
        doc->setTextWidth(width);
    return doc;
}

QSize StyledText::sizeFor(const QFont &baseFont, int width, bool wrap) const
{
    // Colour does not affect size. Without wrapping no width is given, so idealWidth is the
    // single-line width, and ceil rounds 40.2 up to 41 so no pixel is cut.
    const auto doc = toDocument(baseFont, Qt::black, wrap ? width : -1, wrap);
    return QSize(int(std::ceil(doc->idealWidth())), int(std::ceil(doc->size().height())));
}

void StyledText::paint(QPainter *painter, const QRect &rect, const QFont &baseFont, const QColor &baseColor,
                       Qt::Alignment alignment, bool wrap) const
{
    if (m_runs.isEmpty() || rect.isEmpty())
        return;
    // The rect's width is passed even without wrapping, so the horizontal alignment places lines
    // within it.
    const auto doc = toDocument(baseFont, baseColor, rect.width(), wrap, alignment);
    const qreal height = doc->size().height();
    qreal y = rect.top();
    // A 30-pixel rect with an 18-pixel document centres it at top + 6; a taller document starts
    // above the rect, and the clip trims it.
    if (alignment & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    else if (alignment & Qt::AlignBottom)
        y += rect.height() - height;

    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->translate(rect.left(), y);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, baseColor);
    doc->documentLayout()->draw(painter, context);
    painter->restore();
}
