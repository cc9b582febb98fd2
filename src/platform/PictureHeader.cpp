#include "platform/PictureHeader.h"

#include <QVarLengthArray>
#include <QtEndian>
#include <array>
#include <cstring>

namespace {
bool startsWith(const QByteArray &bytes, const char *signature, qsizetype length, qsizetype at = 0)
{
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, signature, size_t(length)) == 0;
}

constexpr uchar kSos = 0xDA;
constexpr uchar kEoi = 0xD9;

// Markers that stand alone, without a length: start of picture, restarts
// and the temporary marker.
bool standsAlone(uchar marker)
{
    return marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The next JPEG marker from at on, at ends just past it; -1 when the bytes
// end first. The decoder skips whatever stands between segments up to the
// next marker, and any fill bytes before it: so does the walk.
int nextMarker(const uchar *data, qsizetype size, qsizetype &at)
{
    if (at >= size)
        return -1;
    const void *next = std::memchr(data + at, 0xFF, size_t(size - at));
    if (!next)
        return -1;
    at = static_cast<const uchar *>(next) - data;
    while (at < size && data[at] == 0xFF)
        ++at;
    if (at >= size)
        return -1;
    return data[at++];
}

// Frame headers: every SOFn but the table and reserved markers among them.
bool startsFrame(uchar marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

qsizetype skipSubBlocks(const uchar *data, qsizetype size, qsizetype at)
{
    while (at < size) {
        const int length = data[at++];
        if (length == 0)
            break;
        at += length;
    }
    return qMin(at, size);
}

// Follows the LZW codes of one GIF frame in the sub-blocks from at on,
// counting what each makes as its decoder's table says: an entry is one
// longer than the one before it. True when they make no more than limit
// pixels; at ends past the frame's data. Codes that name an entry the
// table does not hold yet (past the next one), or a first code after a
// clear that is no single pixel, send decoders' tables apart: refused.
bool codesFit(const uchar *data, qsizetype size, qsizetype &at, int minCodeSize, qint64 limit)
{
    constexpr int kTableSize = 4096;
    // Past this no code is wider than 12 bits and no entry fits.
    if (minCodeSize > 11)
        return false;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::array<quint16, kTableSize> lengths;
    int width = minCodeSize + 1;
    int widthLimit = 2 * clear;
    int next = clear + 2;
    bool first = true;
    int previous = 0;
    quint32 accum = 0;
    int bits = 0;
    bool ended = false;
    qint64 pixels = 0;
    while (at < size) {
        const int blockSize = data[at++];
        if (blockSize == 0)
            return true;
        const qsizetype blockEnd = qMin(size, at + blockSize);
        // After the end code the decoder reads no more codes, only blocks.
        for (; at < blockEnd && !ended; ++at) {
            accum |= quint32(data[at]) << bits;
            bits += 8;
            while (bits >= width) {
                const int code = int(accum & ((1u << width) - 1));
                accum >>= width;
                bits -= width;
                if (code == clear) {
                    width = minCodeSize + 1;
                    widthLimit = 2 * clear;
                    next = clear + 2;
                    first = true;
                    continue;
                }
                if (code == end) {
                    ended = true;
                    break;
                }
                int made = 1;
                if (first) {
                    if (code >= clear)
                        return false;
                    first = false;
                } else {
                    if (code > next)
                        return false;
                    const int before = previous < clear ? 1 : lengths[size_t(previous)];
                    if (code == next)
                        made = before + 1;
                    else if (code > clear)
                        made = lengths[size_t(code)];
                    if (next < kTableSize) {
                        lengths[size_t(next++)] = quint16(before + 1);
                        if (next >= widthLimit && widthLimit < kTableSize) {
                            widthLimit *= 2;
                            ++width;
                        }
                    }
                }
                previous = code;
                pixels += made;
                if (pixels > limit)
                    return false;
            }
        }
        at = blockEnd;
    }
    return true;
}
} // namespace

QByteArray PictureHeader::rasterFormat(const QByteArray &bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return QByteArrayLiteral("png");
    if (startsWith(bytes, "\xFF\xD8\xFF", 3))
        return QByteArrayLiteral("jpeg");
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return QByteArrayLiteral("gif");
    if (startsWith(bytes, "BM", 2))
        return QByteArrayLiteral("bmp");
    if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8))
        return QByteArrayLiteral("webp");
    return {};
}

QSize PictureHeader::gifScreen(const QByteArray &bytes)
{
    if (rasterFormat(bytes) != "gif" || bytes.size() < 10)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    return QSize(qFromLittleEndian<quint16>(data + 6), qFromLittleEndian<quint16>(data + 8));
}

int PictureHeader::jpegScans(const QByteArray &bytes, int stopAfter)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    int scans = 0;
    qsizetype at = 2;
    while (true) {
        const int marker = nextMarker(data, size, at);
        if (marker < 0 || marker == kEoi)
            break;
        if (marker == 0x00 || standsAlone(uchar(marker)))
            continue;
        if (at + 2 > size)
            break;
        const int length = (data[at] << 8) | data[at + 1];
        if (length < 2)
            break;
        at += length;
        if (marker != kSos)
            continue;
        if (++scans > stopAfter)
            break;
        // The coded data runs to the next marker that is neither a stuffed
        // zero nor a restart.
        while (at + 1 < size) {
            const void *mark = std::memchr(data + at, 0xFF, size_t(size - at - 1));
            if (!mark)
                return scans;
            at = static_cast<const uchar *>(mark) - data;
            const uchar after = data[at + 1];
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7))
                at += 2;
            else if (after == 0xFF)
                ++at;
            else
                break;
        }
    }
    return scans;
}

qint64 PictureHeader::jpegCoefficientBytes(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    struct Component
    {
        int h = 0;
        int v = 0;
    };
    QVarLengthArray<Component, 4> components;
    qint64 width = 0;
    qint64 height = 0;
    bool progressive = false;
    qsizetype at = 2;
    while (true) {
        const int marker = nextMarker(data, size, at);
        if (marker < 0 || marker == kEoi)
            return 0;
        if (marker == 0x00 || standsAlone(uchar(marker)))
            continue;
        if (at + 2 > size)
            return 0;
        const int length = (data[at] << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return 0;
        const uchar *segment = data + at + 2;
        at += length;
        if (startsFrame(uchar(marker)) && components.isEmpty()) {
            if (length < 8)
                return 0;
            const int count = segment[5];
            if (count == 0 || length < 8 + 3 * count)
                return 0;
            height = (segment[1] << 8) | segment[2];
            width = (segment[3] << 8) | segment[4];
            for (int i = 0; i < count; ++i) {
                const uchar factors = segment[6 + 3 * i + 1];
                components.append({factors >> 4, factors & 0x0F});
            }
            // SOF2, SOF6, SOF10 and SOF14.
            progressive = (marker & 0x03) == 0x02;
        } else if (marker == kSos) {
            // A sequential JPEG whose first scan holds every component is
            // decoded a row of blocks at a time; one whose components come
            // in scans of their own is kept whole until the last scan.
            if (components.isEmpty() || (!progressive && length >= 3 && segment[0] >= components.size()))
                return 0;
            break;
        }
    }
    int maxH = 1;
    int maxV = 1;
    for (const Component &c : std::as_const(components)) {
        // Factors outside 1 to 4: no decoder goes on.
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
            return 0;
        maxH = qMax(maxH, c.h);
        maxV = qMax(maxV, c.v);
    }
    auto ceilDiv = [](qint64 a, qint64 b) { return (a + b - 1) / b; };
    qint64 total = 0;
    for (const Component &c : std::as_const(components)) {
        const qint64 across = ceilDiv(ceilDiv(width * c.h, maxH * 8), c.h) * c.h;
        const qint64 down = ceilDiv(ceilDiv(height * c.v, maxV * 8), c.v) * c.v;
        total += across * down * 64 * 2;
    }
    return total;
}

PictureHeader::GifFrames PictureHeader::gifFrames(const QByteArray &bytes)
{
    GifFrames frames;
    if (rasterFormat(bytes) != "gif" || bytes.size() < 13)
        return frames;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    auto colourTable = [](uchar flags) -> qsizetype { return (flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0; };
    qsizetype at = 13 + colourTable(data[10]);
    while (at < size) {
        const uchar introducer = data[at++];
        if (introducer == 0x21) {
            // An extension: its label, then its sub-blocks.
            at = skipSubBlocks(data, size, at + 1);
        } else if (introducer == 0x2C) {
            if (at + 10 > size)
                break;
            const int width = qFromLittleEndian<quint16>(data + at + 4);
            const int height = qFromLittleEndian<quint16>(data + at + 6);
            at += 9 + colourTable(data[at + 8]);
            if (at >= size)
                break;
            const int minCodeSize = data[at++];
            const qint64 area = qint64(width) * height;
            frames.largestFrame = qMax(frames.largestFrame, area);
            if (!codesFit(data, size, at, minCodeSize, area + gifPadding(width))) {
                frames.overrun = true;
                break;
            }
        } else {
            // The trailer, or what no decoder reads on from.
            break;
        }
    }
    return frames;
}
