#pragma once

#include "FakeService.h"

#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

// Pictures the fake service serves at "pic/<name>.<ext>"; any other path
// gets nullopt, for the test's own answers.
class SamplePictures
{
public:
    using Handler = std::function<std::optional<FakeService::Answer>(const FakeService::Request &)>;
    enum class Shape { Ellipse, RoundedRect };

    // The <name> of a picture path; null for any other path.
    static QString nameOf(const FakeService::Request &request);
    // Plain pictures of the colour "#<name>".
    static Handler coloured(QSize size = QSize(10, 10));
    // Pictures for screenshots: a pale tone of hue <name> × hueStep with a
    // stronger shape in rect.
    static Handler drawn(QSize size, int hueStep, Shape shape, QRect rect);
    static QImage art(QSize size, int hue, Shape shape, QRect rect);
};
