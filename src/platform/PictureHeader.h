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
    // The bytes a JPEG's decoder keeps for the whole picture while it
    // decodes one whose scans each bring only part of it (a progressive
    // one, or one whose components come in scans of their own): every
    // coefficient of every component at full size, 2 bytes each, in whole
    // blocks padded as its decoder pads them. 0 for a JPEG decoded a row of
    // blocks at a time, or one whose frame header cannot be read.
    static qint64 jpegCoefficientBytes(const QByteArray &bytes);

    // A GIF's frames, walked block by block with each frame's codes
    // followed (the length of what each makes, not its pixels).
    struct GifFrames
    {
        // The most pixels one frame's rectangle holds.
        qint64 largestFrame = 0;
        // Some frame's codes make more pixels than its rectangle holds,
        // beyond what an encoder pads with, or name entries no decoder's
        // table holds at that point.
        bool overrun = false;
    };
    // Pixels a frame's codes may make past its rectangle: one more row and
    // the longest string one code makes. Encoders that pad finish a row or
    // let their last string run past the end.
    static qint64 gifPadding(int frameWidth) { return frameWidth + 4096; }
    static GifFrames gifFrames(const QByteArray &bytes);
};
