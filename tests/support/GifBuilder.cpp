/*
 * Builds a GIF byte stream in order: the constructor writes the header, screen and grey global
 * table, extensions and frames follow, and finish adds the trailer. Frame data goes through
 * code(), which packs codes least-significant bit first at the width a decoder would read them,
 * tracking the decoder's next entry and width; full 255-byte sub-blocks leave m_pending as soon as
 * they fill.
 */
#include "GifBuilder.h"

#include <QHash>
#include <QtEndian>

namespace {
void appendWord(QByteArray &bytes, int value)
{
    char word[2];
    qToLittleEndian<quint16>(quint16(value), word);
    bytes.append(word, 2);
}

// 2^bits colours, a grey ramp.
QByteArray colourTable(int bits)
{
    QByteArray table;
    const int count = 1 << bits;
    for (int i = 0; i < count; ++i) {
        // For 2 bits there are 4 entries, with greys 0, 85, 170 and 255; qMax keeps a one-entry
        // table from dividing by zero.
        const char grey = char(i * 255 / qMax(1, count - 1));
        table.append(3, grey);
    }
    return table;
}
} // namespace

GifBuilder::GifBuilder(QSize screen, int colourBits)
{
    m_bytes = "GIF89a";
    appendWord(m_bytes, screen.width());
    appendWord(m_bytes, screen.height());
    // Sets the global table flag, then colour resolution and table size, both colourBits - 1: 2
    // bits gives 0x91.
    m_bytes.append(char(0x80 | ((colourBits - 1) << 4) | (colourBits - 1)));
    m_bytes.append(2, '\0'); // background, aspect
    m_bytes.append(colourTable(colourBits));
}

void GifBuilder::comment(const QByteArray &text)
{
    m_bytes.append("\x21\xfe", 2);
    // Text is split into sub-blocks of at most 255 bytes; empty text writes just the introducer
    // and the terminator.
    for (qsizetype at = 0; at < text.size(); at += 255) {
        const QByteArray block = text.mid(at, 255);
        m_bytes.append(char(block.size()));
        m_bytes.append(block);
    }
    m_bytes.append('\0');
}

void GifBuilder::delay(int hundredths)
{
    m_bytes.append("\x21\xf9\x04\x00", 4);
    appendWord(m_bytes, hundredths);
    m_bytes.append(2, '\0');
}

void GifBuilder::beginFrame(QRect rect, int minCodeSize, int localColourBits)
{
    m_bytes.append(',');
    appendWord(m_bytes, rect.x());
    appendWord(m_bytes, rect.y());
    appendWord(m_bytes, rect.width());
    appendWord(m_bytes, rect.height());
    if (localColourBits > 0) {
        m_bytes.append(char(0x80 | (localColourBits - 1)));
        m_bytes.append(colourTable(localColourBits));
    } else {
        m_bytes.append('\0');
    }
    m_bytes.append(char(minCodeSize));
    m_minCodeSize = minCodeSize;
    m_width = minCodeSize + 1;
    // Decoder state after a clear: for minCodeSize 2 the clear code is 4, codes start 3 bits wide
    // and widen at entry 8, and the first new entry is 6.
    m_widthLimit = 2 * clearCode();
    m_next = clearCode() + 2;
    m_first = true;
    m_accum = 0;
    m_bits = 0;
}

void GifBuilder::code(int code)
{
    m_accum |= quint32(code) << m_bits;
    m_bits += m_width;
    while (m_bits >= 8) {
        m_pending.append(char(m_accum & 0xFF));
        m_accum >>= 8;
        m_bits -= 8;
    }
    // The decoder's table and code width, as it reads this code.
    if (code == clearCode()) {
        m_width = m_minCodeSize + 1;
        m_widthLimit = 2 * clearCode();
        m_next = clearCode() + 2;
        m_first = true;
    } else if (code == clearCode() + 1) {
        return;
    } else if (m_first) {
        // The first code after a clear defines no entry.
        m_first = false;
    } else if (m_next < 4096) {
        ++m_next;
        // With minCodeSize 2, the code that brings m_next to 8 widens later codes to 4 bits;
        // widening stops once codes are 12 bits wide.
        if (m_next >= m_widthLimit && m_widthLimit < 4096) {
            m_widthLimit *= 2;
            ++m_width;
        }
    }
    flushBlocks(false);
}

void GifBuilder::endFrame(bool endCode)
{
    if (endCode)
        code(clearCode() + 1);
    // A partly filled last byte is written with its high bits zero.
    if (m_bits > 0)
        m_pending.append(char(m_accum & 0xFF));
    m_accum = 0;
    m_bits = 0;
    flushBlocks(true);
    m_bytes.append('\0');
}

void GifBuilder::flushBlocks(bool all)
{
    qsizetype at = 0;
    while (m_pending.size() - at >= 255 || (all && at < m_pending.size())) {
        const qsizetype length = qMin<qsizetype>(255, m_pending.size() - at);
        m_bytes.append(char(length));
        m_bytes.append(m_pending.constData() + at, length);
        at += length;
    }
    m_pending.remove(0, at);
}

void GifBuilder::encodedFrame(QRect rect, const QByteArray &indices, int minCodeSize, int localColourBits)
{
    beginFrame(rect, minCodeSize, localColourBits);
    const int clear = clearCode();
    // Strings by the code of their prefix and their last pixel.
    QHash<quint32, int> table;
    int next = clear + 2;
    code(clear);
    int prefix = -1;
    // Pixels 0,0,0 at minCodeSize 2 give codes 4, 0, 6, 5: the second 0 emits 0 and adds entry 6
    // for "00", and the third extends the prefix to 6.
    for (const char c : indices) {
        const int pixel = uchar(c);
        if (prefix < 0) {
            prefix = pixel;
            continue;
        }
        // Prefixes are below 4096 and pixels below 256, so each pair gets its own key.
        const quint32 key = (quint32(prefix) << 8) | quint32(pixel);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = *found;
            continue;
        }
        code(prefix);
        if (next < 4096) {
            table.insert(key, next++);
        } else {
            // Full: start a new table.
            code(clear);
            table.clear();
            next = clear + 2;
        }
        prefix = pixel;
    }
    if (prefix >= 0)
        code(prefix);
    endFrame();
}

QByteArray GifBuilder::finish() const
{
    return m_bytes + m_pending + ';';
}
