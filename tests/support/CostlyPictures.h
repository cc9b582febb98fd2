#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// Pictures a few bytes long that cost far more than that to decode, made in
// code for the tests and the flood benchmark.
class CostlyPictures
{
public:
    // A GIF of one 1x1 frame on a logical screen of the given size.
    static QByteArray gifOnScreen(QSize screen);
    // A GIF of one frame (and screen) of the given size whose codes, once
    // they have filled its table, each name its longest string (about
    // 4,000 pixels), until it is about the given number of bytes long.
    static QByteArray gifBomb(QSize frame, qsizetype bytes);
    // An SVG drawing of the given number of small shapes on a side x side page.
    static QByteArray svgShapes(int shapes, int side = 400);
    // A progressive JPEG of side x side pixels of one colour whose smallest
    // scan of its brightness alone is repeated until it has the given number
    // of scans.
    static QByteArray jpegOfScans(int scans, int side);
    // The same picture with the scans its encoder wrote.
    static QByteArray progressiveJpeg(QSize size);
    // That picture as Qt's own writer codes it, progressive or baseline.
    static QByteArray qtJpeg(QSize size, bool progressive);

    // How a hand-built JPEG's blocks come: all components in one scan, a
    // progressive first scan of every block's DC term (all a decoder needs
    // to show it), or sequential scans of one component each.
    enum class JpegCoding { Baseline, Progressive, SeparateScans };
    // A flat grey JPEG of the given size, one component for each sampling
    // factor pair (horizontal x vertical) given, in a bit or two a block.
    // Four components make a CMYK one.
    static QByteArray flatJpeg(QSize size, const QList<QSize> &sampling, JpegCoding coding);
};
