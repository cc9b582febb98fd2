#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

// A picture whose shape and edges can be read back from a shot: a green
// ground, thin edges of their own colours and a black circle inscribed
// in its middle, half its shorter side across. Nothing in it is light and
// nothing red, so a light pixel where it is drawn is the ground behind
// showing through.
class CalibrationPicture
{
public:
    static const QColor kGround;
    static const QColor kDisc;
    static const QColor kEdge;

    // Edges top, right, bottom, left; all kEdge when not given.
    static QImage make(QSize size, const QList<QColor> &edges = {});
    // Four edge colours told apart from each other and the ground.
    static QList<QColor> distinctEdges();

    // Whether the picture shows within area of shot (its ground does).
    static bool shows(const QImage &shot, QRect area) { return boundsOf(shot, kGround, area, 60).isValid(); }
    // The bounds of the pixels of colour within area of shot.
    static QRect boundsOf(const QImage &shot, QColor colour, QRect area, int tolerance = 40);
    // The circle's bounds, and whether they are round: as wide as high
    // within a pixel.
    static QRect disc(const QImage &shot, QRect area) { return boundsOf(shot, kDisc, area); }
    static bool isRound(const QRect &disc);
    // The first pixel of area where something light shows through (any
    // red in it); an invalid point when none does.
    static QPoint lightPixel(const QImage &shot, QRect area);
    // The edge colours that do not show as a whole side of the picture
    // drawn within area (its first and last pixels may blend into the
    // neighbouring sides); empty when all four do.
    static QStringList missingEdges(const QImage &shot, QRect area, const QList<QColor> &edges);
};
