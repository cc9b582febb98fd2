#include "platform/PictureHeader.h"

#include <QtEndian>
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
    while (at < size) {
        // The decoder skips whatever stands between segments up to the next
        // marker, and any fill bytes before it: so does the count.
        const void *next = std::memchr(data + at, 0xFF, size_t(size - at));
        if (!next)
            break;
        at = static_cast<const uchar *>(next) - data;
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const uchar marker = data[at++];
        if (marker == kEoi)
            break;
        if (marker == 0x00 || standsAlone(marker))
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
