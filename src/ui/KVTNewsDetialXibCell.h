#pragma once

#include "platform/PaintedRowDelegate.h"
#include "ui/KVTNewsModel.h"

#include <QGlyphRun>
#include <QHash>
#include <QFontMetrics>

// The news row, painted: headline, summary under it and the thumbnail on
// the right. The new-item mark and the headline's left margin are inputs
// per row; this list shows no mark and a 10-point margin.
class KVTNewsDetialXibCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;
    static constexpr int kMarginLeft = 10;

    // What a row shows besides its record.
    struct Look
    {
        bool showsMark = false;
        int titleLeft = kMarginLeft;
        bool operator==(const Look &) const = default;
    };

    explicit KVTNewsDetialXibCell(QAbstractItemView *view, int rowHeight = kRowHeight);

    // The look of row: the list's own by default.
    virtual Look lookForRow(int row) const;

    // Where the parts of a row at rect go (also what tests measure).
    static QRect thumbnailRect(const QRect &rect);
    static QRect markRect(const QRect &rect);
    static QRect titleRect(const QRect &rect, int titleLeft);
    static QRect detailRect(const QRect &rect);

    static KVTNewsModel newsAt(const QModelIndex &index);

    // The summary as a row shows it, in at most two lines: the first holds
    // as much of the text (its first 200 characters, line breaks read as
    // blanks) as fits width, at least one character; the second the rest,
    // cut short with an ellipsis.
    struct Summary
    {
        QString first;
        QString second;
        bool operator==(const Summary &) const = default;
    };
    static Summary fitSummary(const QString &resume, const QFontMetrics &metrics, int width);
    // The same, fitted once per row and width and then kept.
    Summary summaryFor(int row, const QString &resume, int width) const;

    // One line of text shaped into glyphs, kept to be drawn again.
    struct ShapedLine
    {
        QString text;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QList<QGlyphRun> runs;
        qreal ascent = 0;
        qreal descent = 0;
        qreal width = 0;
        bool shaped = false;
    };
    // Shapes text in font as drawTextLine lays it out (unless line already
    // holds it).
    static void shapeLine(ShapedLine &line, const QString &text, const QFont &font, Qt::LayoutDirection direction);
    // Draws text in rect with the painter's pen as
    // drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text) does, keeping
    // its glyphs in line (shaped or shaped anew as needed) for the next time.
    static void drawTextLine(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                             ShapedLine &line);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;

private:
    struct Fitted
    {
        QString resume;
        int width = -1;
        Summary summary;
        QString title;
        int titleWidth = -1;
        QString titleShown;
        // Headline and the two summary lines.
        ShapedLine lines[3];
    };
    Fitted &fittedFor(int row) const;
    // Fits the texts of rows first to last (of the view's model) as they
    // arrive, so a row's first paint (most rows in a fling) only draws.
    void fitArrivedRows(int first, int last);
    void fitTitle(Fitted &fitted, const QString &title, int width) const;

    int m_rowHeight;
    QFont m_titleFont;
    QFont m_detailFont;
    QFontMetrics m_titleMetrics;
    QFontMetrics m_detailMetrics;
    // By row, for every row of the model; a row's entry is checked against
    // its texts and width.
    mutable QHash<int, Fitted> m_fitted;
};
