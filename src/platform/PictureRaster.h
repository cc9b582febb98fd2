#pragma once

#include <QByteArray>
#include <QImage>

// A picture drawn ahead of time, kept as its premultiplied pixels (32 bits
// each, in the order of the machine that built it: the build draws them for
// itself) behind a small header (magic, width, height): reading one is a
// copy, with no image decoder to load. Resources compress it.
class PictureRaster
{
public:
    static QByteArray encode(const QImage &image);
    // A null image for anything but a whole, well-formed raster.
    static QImage decode(QByteArray bytes);
    // The size the header gives, or an invalid one.
    static QSize size(const QByteArray &bytes);
};
