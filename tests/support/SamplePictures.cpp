/*
 * Builds fake-service handlers that answer picture paths with generated PNGs and leave every other
 * path to the test. nameOf pulls the name out of a "pic/" path. coloured reads that name as a
 * colour, while drawn turns it into a hue and has art paint a tinted background with a shape.
 */
#include "SamplePictures.h"

#include <QColor>
#include <QImage>
#include <QPainter>

QString SamplePictures::nameOf(const FakeService::Request &request)
{
    if (!request.path.startsWith(QLatin1String("pic/")))
        return QString();
    // Drops the four characters of "pic/" and keeps the text up to the first dot, so
    // "pic/ff0000.png" gives "ff0000".
    return request.path.mid(4).section(QLatin1Char('.'), 0, 0);
}

SamplePictures::Handler SamplePictures::coloured(QSize size)
{
    return [size](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        const QString name = nameOf(request);
        if (name.isNull())
            return std::nullopt;
        return FakeService::Answer::png(QColor(QLatin1Char('#') + name), size);
    };
}

SamplePictures::Handler SamplePictures::drawn(QSize size, int hueStep, Shape shape, QRect rect)
{
    return [=](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        const QString name = nameOf(request);
        if (name.isNull())
            return std::nullopt;
        // A name that is not a number gives toInt 0 and so hue 0. Name 7 with hueStep 50 gives 350
        // % 360 = 350.
        return FakeService::Answer::png(art(size, name.toInt() * hueStep % 360, shape, rect));
    };
}

QImage SamplePictures::art(QSize size, int hue, Shape shape, QRect rect)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 50, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(hue, 170, 220));
    if (shape == Shape::Ellipse)
        p.drawEllipse(rect);
    else
        p.drawRoundedRect(rect, 15, 15);
    return image;
}
