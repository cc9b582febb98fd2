#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// A screen whose whole page scrolls: a frameless scroll area without bars
// filling the screen's root, and one column of content on a plain
// background. The screen fills the column, then hands it to the scroll
// area (setWidget) once it is complete.
namespace ScrollPage {
struct Page
{
    QWidget *root = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *content = nullptr;
    QVBoxLayout *layout = nullptr;
    // The background, for parts of the column that fill themselves.
    QPalette palette;
};

Page make(const QString &scrollName, const QColor &background);
} // namespace ScrollPage
