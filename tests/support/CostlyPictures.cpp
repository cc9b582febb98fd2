/*
 * Builds small image files in memory that cost far more to decode than their size: a GIF on a
 * large logical screen, a GIF whose LZW codes expand to thousands of pixels, an SVG of many
 * rectangles, and JPEGs. qtJpeg runs a one-colour image through Qt's writer, jpegOfScans splits
 * that output into scans and appends copies of one, and flatJpeg writes every segment itself with
 * the anonymous-namespace helpers.
 */
#include "CostlyPictures.h"

#include "GifBuilder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>
#include <utility>

QByteArray CostlyPictures::gifOnScreen(QSize screen)
{
    QByteArray gif("GIF89a");
    char size[4];
    // Logical screen width and height are little-endian, as GIF requires, and cut to 16 bits, so
    // 70000 becomes 4464.
    qToLittleEndian<quint16>(quint16(screen.width()), size);
    qToLittleEndian<quint16>(quint16(screen.height()), size + 2);
    gif.append(size, 4);
    // A global table of two colours, black and white.
    gif.append(QByteArray::fromHex("800000" "000000" "ffffff"));
    // One 1x1 frame at the corner: a clear code, pixel 0 and the end code.
    gif.append(QByteArray::fromHex("2c" "00000000" "01000100" "00" "02" "024401" "00"));
    gif.append(';');
    return gif;
}

QByteArray CostlyPictures::gifBomb(QSize frame, qsizetype bytes)
{
    GifBuilder gif(frame);
    gif.beginFrame(QRect(QPoint(), frame));
    gif.code(gif.clearCode());
    gif.code(0);
    // Each code names the entry it defines: one pixel longer than the last.
    while (gif.nextEntry() < 4096)
        gif.code(gif.nextEntry());
    // With 4096 entries, the most 12-bit codes can name, code 4095 is the last and longest; it
    // repeats until the output reaches bytes, which it may pass by part of a code.
    while (gif.size() < bytes)
        gif.code(4095);
    gif.endFrame();
    return gif.finish();
}

QByteArray CostlyPictures::svgShapes(int shapes, int side)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(side) + "\" height=\""
        + QByteArray::number(side) + "\">\n";
    svg.reserve(svg.size() + qsizetype(shapes) * 64);
    for (int i = 0; i < shapes; ++i) {
        // Shapes fill the page row by row and wrap to the top after side * side of them; the
        // colour is 0x100000 plus a product modulo 0xEFFFFF, so it always has six hex digits.
        svg += "<rect x=\"" + QByteArray::number(i % side) + "\" y=\"" + QByteArray::number((i / side) % side)
            + "\" width=\"3\" height=\"3\" fill=\"#" + QByteArray::number(0x100000 + (i * 2654435761u) % 0xEFFFFF, 16)
            + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

QByteArray CostlyPictures::progressiveJpeg(QSize size)
{
    return qtJpeg(size, true);
}

QByteArray CostlyPictures::qtJpeg(QSize size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

QByteArray CostlyPictures::jpegOfScans(int scans, int side)
{
    const QByteArray jpeg = progressiveJpeg(QSize(side, side));
    const auto *data = reinterpret_cast<const uchar *>(jpeg.constData());
    const qsizetype size = jpeg.size();
    // Each scan from its header to the marker after its coded data.
    QList<std::pair<qsizetype, qsizetype>> spans;
    qsizetype end = size;
    qsizetype at = 2;
    while (at + 2 <= size) {
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        const uchar marker = data[at + 1];
        // The end-of-image marker, or a marker with no room for a length, is where the copies get
        // spliced in; if neither is found, end stays at the file's size.
        if (marker == 0xD9 || at + 4 > size) {
            end = at;
            break;
        }
        const qsizetype start = at;
        // The two length bytes count themselves, so at lands just past the header; for a
        // start-of-scan (0xDA) segment that is its first byte of coded data.
        at += 2 + ((data[at + 2] << 8) | data[at + 3]);
        if (marker != 0xDA)
            continue;
        // Its coded data ends at the first marker not stuffed nor a restart.
        auto ends = [data](qsizetype i) {
            // Inside coded data 0xFF 0x00 is a stuffed 0xFF and 0xFF 0xD0 to 0xD7 are restart
            // markers, so neither ends the scan.
            return data[i] == 0xFF && data[i + 1] != 0x00 && (data[i + 1] < 0xD0 || data[i + 1] > 0xD7);
        };
        while (at + 1 < size && !ends(at))
            ++at;
        spans.append({start, at - start});
    }
    if (spans.isEmpty())
        return jpeg;
    // The smallest scan of the full-resolution component alone: the most
    // blocks a byte.
    auto luma = [data](const std::pair<qsizetype, qsizetype> &span) {
        // Byte 4 of a scan header is its component count and byte 5 its first component id, so
        // this picks out scans of component 1 alone.
        return data[span.first + 4] == 1 && data[span.first + 5] == 1;
    };
    auto smallest = spans.first();
    for (const auto &span : std::as_const(spans)) {
        if ((luma(span) && !luma(smallest)) || (luma(span) == luma(smallest) && span.second < smallest.second))
            smallest = span;
    }
    QByteArray out = jpeg.left(end);
    const QByteArray scan = jpeg.mid(smallest.first, smallest.second);
    out.reserve(out.size() + scan.size() * qMax(0, scans - int(spans.size())) + 2);
    // Copies go only beyond the scans already there: with 10 written and scans = 1000, 990 copies
    // follow; with scans at or below 10, none do.
    for (int i = int(spans.size()); i < scans; ++i)
        out += scan;
    out += QByteArray::fromHex("ffd9");
    return out;
}

namespace {
void appendSegment(QByteArray &jpeg, uchar marker, const QByteArray &body)
{
    jpeg.append(char(0xFF));
    jpeg.append(char(marker));
    jpeg.append(char((body.size() + 2) >> 8));
    jpeg.append(char((body.size() + 2) & 0xFF));
    jpeg.append(body);
}

// Coded data of the given number of zero bits, its last byte filled with
// ones; zeros need no stuffing.
QByteArray zeroBits(qint64 bits)
{
    QByteArray data(qsizetype((bits + 7) / 8), '\0');
    // JPEG pads a scan's last byte with one-bits: 588 bits make 74 bytes ending in 0x0F. The fill
    // is at most 0x7F, so no 0xFF byte ever needs stuffing.
    if (bits % 8)
        data.back() = char((1 << (8 - bits % 8)) - 1);
    return data;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}
} // namespace

QByteArray CostlyPictures::flatJpeg(QSize size, const QList<QSize> &sampling, JpegCoding coding)
{
    QByteArray jpeg = QByteArray::fromHex("ffd8");
    // One quantisation table of ones.
    appendSegment(jpeg, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    int maxH = 1;
    int maxV = 1;
    QByteArray frame;
    frame.append(char(8));
    frame.append(char(size.height() >> 8)).append(char(size.height() & 0xFF));
    frame.append(char(size.width() >> 8)).append(char(size.width() & 0xFF));
    frame.append(char(sampling.size()));
    for (int i = 0; i < sampling.size(); ++i) {
        const QSize f = sampling.at(i);
        frame.append(char(i + 1)).append(char((f.width() << 4) | f.height())).append('\0');
        maxH = qMax(maxH, f.width());
        maxV = qMax(maxV, f.height());
    }
    appendSegment(jpeg, coding == JpegCoding::Progressive ? 0xC2 : 0xC0, frame);
    // Tables of one code each, one bit long: a DC difference of nothing and
    // the end of a block.
    const QByteArray oneCode = QByteArray(1, '\1') + QByteArray(15, '\0') + QByteArray(1, '\0');
    // DC and AC table 0 both map the single code '0' to symbol 0, a zero DC difference in one and
    // end-of-block in the other, so every block codes as 0 bits only.
    appendSegment(jpeg, 0xC4, QByteArray(1, '\x00') + oneCode);
    appendSegment(jpeg, 0xC4, QByteArray(1, '\x10') + oneCode);
    // Bits a block: its DC term, and in a sequential scan its end as well.
    const int bitsPerBlock = coding == JpegCoding::Progressive ? 1 : 2;
    auto scanHeader = [](const QList<int> &components, bool dcOnly) {
        QByteArray header;
        header.append(char(components.size()));
        for (const int c : components)
            header.append(char(c + 1)).append('\0');
        header.append('\0').append(char(dcOnly ? 0 : 63)).append('\0');
        return header;
    };
    if (coding == JpegCoding::SeparateScans) {
        for (int i = 0; i < sampling.size(); ++i) {
            const QSize f = sampling.at(i);
            // A lone component's scan covers only its own blocks: at 100x100 with sampling 2x2,
            // 1x1, 1x1, the first has 13 x 13 = 169 blocks and the others 7 x 7 = 49 each.
            const qint64 across = ceilDiv(ceilDiv(qint64(size.width()) * f.width(), maxH), 8);
            const qint64 down = ceilDiv(ceilDiv(qint64(size.height()) * f.height(), maxV), 8);
            appendSegment(jpeg, 0xDA, scanHeader({i}, false));
            jpeg.append(zeroBits(across * down * bitsPerBlock));
        }
    } else {
        QList<int> all;
        int blocksPerUnit = 0;
        for (int i = 0; i < sampling.size(); ++i) {
            all.append(i);
            blocksPerUnit += sampling.at(i).width() * sampling.at(i).height();
        }
        // An interleaved scan counts whole units and pads partial blocks: in the same case 7 x 7 =
        // 49 units of 4 + 1 + 1 = 6 blocks, so 294 blocks or 588 bits when sequential.
        const qint64 units = ceilDiv(size.width(), 8 * maxH) * ceilDiv(size.height(), 8 * maxV);
        appendSegment(jpeg, 0xDA, scanHeader(all, coding == JpegCoding::Progressive));
        jpeg.append(zeroBits(units * blocksPerUnit * bitsPerBlock));
    }
    jpeg.append(QByteArray::fromHex("ffd9"));
    return jpeg;
}
