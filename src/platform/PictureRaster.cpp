#include "platform/PictureRaster.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr char kMagic[8] = {'K', 'V', 'T', 'P', 'I', 'X', '0', '1'};
constexpr int kHeaderSize = 16;
// Far beyond any picture of the app; keeps width * height * 4 in range.
constexpr quint32 kMaxSide = 16384;

quint32 field(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}
} // namespace

QByteArray PictureRaster::encode(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(kHeaderSize, Qt::Uninitialized);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    qToLittleEndian<quint32>(quint32(pixels.width()), bytes.data() + 8);
    qToLittleEndian<quint32>(quint32(pixels.height()), bytes.data() + 12);
    const qsizetype row = qsizetype(pixels.width()) * 4;
    bytes.reserve(kHeaderSize + row * pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), row);
    return bytes;
}

QSize PictureRaster::size(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return {};
    const quint32 width = field(bytes, 8);
    const quint32 height = field(bytes, 12);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return {};
    return QSize(int(width), int(height));
}

QImage PictureRaster::decode(QByteArray bytes)
{
    const QSize dimensions = size(bytes);
    if (!dimensions.isValid())
        return {};
    const qsizetype row = qsizetype(dimensions.width()) * 4;
    if (bytes.size() != kHeaderSize + row * dimensions.height())
        return {};
    // The image keeps the bytes and draws from them in place, read-only:
    // bytes that are stored uncompressed stay where they are stored, and a
    // large picture is not copied once more.
    auto *owner = new QByteArray(std::move(bytes));
    const uchar *pixels = reinterpret_cast<const uchar *>(owner->constData()) + kHeaderSize;
    return QImage(pixels, dimensions.width(), dimensions.height(), row, QImage::Format_ARGB32_Premultiplied,
                  [](void *data) { delete static_cast<QByteArray *>(data); }, owner);
}
