#pragma once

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
};
