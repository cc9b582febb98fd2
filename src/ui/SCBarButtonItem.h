#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace SCBarButtonItem {
// A bar item: a custom button with a background image (and an optional
// highlighted one), the title in black 14 points, sized to fit; `action`
// runs on touch-up inside.
QWidget *barButtonItemWithBackgroundImage(const QString &backgroundImage, const QString &highlightedImage,
                                          const QString &title, std::function<void()> action);
} // namespace SCBarButtonItem
