#pragma once

#include <QByteArray>
#include <QSize>

// What the first bytes of a downloaded picture say before any decoder reads
// it: which raster format it is in, and what decoding it would cost beyond
// what an image reader reports.
class PictureHeader
{
public:
    // The reader format of a PNG, JPEG, GIF, BMP or WebP picture, told by
    // its signature; empty for anything else (vector drawings included).
    static QByteArray rasterFormat(const QByteArray &bytes);
    // The logical screen a GIF names: its decoder allocates all of it
    // whatever the size of its frames. Invalid when bytes are no GIF.
    static QSize gifScreen(const QByteArray &bytes);
    // The scans of a JPEG, counted by walking its segments (and the coded
    // data after each scan header) up to its end marker; the count stops
    // once it passes stopAfter.
    static int jpegScans(const QByteArray &bytes, int stopAfter);
};
