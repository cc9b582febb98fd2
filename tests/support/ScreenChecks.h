#pragma once

#include <QStringList>

class QImage;
class QWidget;

// What a screenshot test asserts of a screen as the member sees it.
class ScreenChecks
{
public:
    // Below this share of drawn pixels a page counts as empty.
    static constexpr double kContentShare = 0.02;

    // The share of the image's pixels, from row top down, that differ from
    // its most common colour (the background).
    static double contentShare(const QImage &image, int top = 0);

    // The lists and grids under root in sight that hold no row, by object
    // name (or class).
    static QStringList emptyLists(QWidget *root);
};
