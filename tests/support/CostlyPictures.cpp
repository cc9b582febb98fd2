#include "CostlyPictures.h"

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

QByteArray CostlyPictures::svgShapes(int shapes, int side)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(side) + "\" height=\""
        + QByteArray::number(side) + "\">\n";
    svg.reserve(svg.size() + qsizetype(shapes) * 64);
    for (int i = 0; i < shapes; ++i) {
        svg += "<rect x=\"" + QByteArray::number(i % side) + "\" y=\"" + QByteArray::number((i / side) % side)
            + "\" width=\"3\" height=\"3\" fill=\"#" + QByteArray::number(0x100000 + (i * 2654435761u) % 0xEFFFFF, 16)
            + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

QByteArray CostlyPictures::progressiveJpeg(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

QByteArray CostlyPictures::jpegOfScans(int scans, int side)
{
    const QByteArray jpeg = progressiveJpeg(side);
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
        if (marker == 0xD9 || at + 4 > size) {
            end = at;
            break;
        }
        const qsizetype start = at;
        at += 2 + ((data[at + 2] << 8) | data[at + 3]);
        if (marker != 0xDA)
            continue;
        // Its coded data ends at the first marker not stuffed nor a restart.
        auto ends = [data](qsizetype i) {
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
    for (int i = int(spans.size()); i < scans; ++i)
        out += scan;
    out += QByteArray::fromHex("ffd9");
    return out;
}
