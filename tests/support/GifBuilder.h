#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

// Writes GIFs for tests, frame by frame: frames of pixels LZW-encoded as an
// encoder does, and frames of codes given one by one (each written at the
// width a decoder reads it), for streams no encoder writes.
class GifBuilder
{
public:
    // A logical screen with a global table of 2^colourBits colours.
    explicit GifBuilder(QSize screen, int colourBits = 2);

    void comment(const QByteArray &text);
    // A graphic control extension: the delay before the next frame.
    void delay(int hundredths);

    // A frame of pixels (palette indices, row by row), encoded with a clear
    // code first, a clear whenever the table is full and an end code;
    // indices may run past the rectangle.
    void encodedFrame(QRect rect, const QByteArray &indices, int minCodeSize = 2, int localColourBits = 0);

    // A frame of codes: begin, codes, end. Without endCode the data stops
    // without one.
    void beginFrame(QRect rect, int minCodeSize = 2, int localColourBits = 0);
    void code(int code);
    void endFrame(bool endCode = true);
    int clearCode() const { return 1 << m_minCodeSize; }
    // The table entry the next code defines.
    int nextEntry() const { return m_next; }

    // The bytes written so far, and the whole GIF with its trailer.
    qsizetype size() const { return m_bytes.size() + m_pending.size(); }
    QByteArray finish() const;

private:
    void flushBlocks(bool all);

    QByteArray m_bytes;
    // Coded bytes not yet written in sub-blocks.
    QByteArray m_pending;
    int m_minCodeSize = 2;
    int m_width = 3;
    int m_widthLimit = 8;
    int m_next = 6;
    bool m_first = true;
    quint32 m_accum = 0;
    int m_bits = 0;
};
