#pragma once

#include <QByteArray>
#include <QSize>

// Pictures a few bytes long that cost far more than that to decode, made in
// code for the tests and the flood benchmark.
class CostlyPictures
{
public:
    // A GIF of one 1x1 frame on a logical screen of the given size.
    static QByteArray gifOnScreen(QSize screen);
    // An SVG drawing of the given number of small shapes on a side x side page.
    static QByteArray svgShapes(int shapes, int side = 400);
    // A progressive JPEG of side x side pixels of one colour whose smallest
    // scan of its brightness alone is repeated until it has the given number
    // of scans.
    static QByteArray jpegOfScans(int scans, int side);
    // The same picture with the scans its encoder wrote.
    static QByteArray progressiveJpeg(int side);
};
