#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Screenshot tests' shots: fail the running test where a shot goes wrong.
class PhoneShots
{
public:
    // Saves window, settled, as <screenshot dir>/name.png, at the phone's size.
    static void shoot(QWidget *window, const QString &name);
    // Something drawn below the bar, and no desktop scroll bar.
    static void check(QWidget *window);
    // What the shot is for is in it: area of part (its whole rect when
    // null) lies inside window, uncovered, with something drawn there.
    static void shows(QWidget *window, QWidget *part, QRect area = QRect());
};
