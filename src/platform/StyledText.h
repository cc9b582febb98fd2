#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QRect;
class QTextDocument;

// Text in runs, each with its own colour, pixel size and weight. The text
// is only ever text: nothing in it is read as markup, so names and other
// texts from the service show exactly as they came.
class StyledText
{
public:
    struct Run
    {
        QString text;
        // Invalid: the base colour of whoever draws it.
        QColor color;
        // 0: the base font's size.
        int pixelSize = 0;
        bool bold = false;

        bool operator==(const Run &) const = default;
    };

    StyledText() = default;
    // One run in the base style.
    explicit StyledText(const QString &text);

    StyledText &append(const QString &text, const QColor &color = QColor(), int pixelSize = 0, bool bold = false);

    // Styles a stretch of characters (UTF-16 positions) of the whole text,
    // splitting runs where needed. A stretch reaching past the end is cut
    // at the end; one starting past the end changes nothing.
    StyledText &setColor(int start, int length, const QColor &color);
    StyledText &setPixelSize(int start, int length, int pixelSize);
    StyledText &setBold(int start, int length, bool bold = true);

    const QList<Run> &runs() const { return m_runs; }
    QString toPlainText() const;
    bool isEmpty() const { return toPlainText().isEmpty(); }

    // Laid out in the base font and colour; width < 0 lays out one line
    // per paragraph, otherwise lines wrap at width when wrap is set.
    std::unique_ptr<QTextDocument> toDocument(const QFont &baseFont, const QColor &baseColor, int width = -1,
                                              bool wrap = false, Qt::Alignment alignment = Qt::AlignLeft) const;
    QSize sizeFor(const QFont &baseFont, int width = -1, bool wrap = false) const;
    // Draws inside rect, aligned both ways as asked, clipped to rect.
    void paint(QPainter *painter, const QRect &rect, const QFont &baseFont, const QColor &baseColor,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false) const;

    bool operator==(const StyledText &) const = default;

private:
    template<typename Apply>
    StyledText &restyle(int start, int length, Apply apply);
    void mergeNeighbours();

    QList<Run> m_runs;
};
