#pragma once

#include <QColor>

class QListView;
class QWidget;

// The list look of the app's screens: no frame, scrolled by the pixel,
// rows never selected, on a plain background.
namespace ListViews {
// A list named "tableView" (the name tests and the screen tool look for).
QListView *plainList(QWidget *parent, const QColor &background = Qt::white);
} // namespace ListViews
