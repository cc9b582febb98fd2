#include "CalibrationPicture.h"

#include <QPainter>
#include <QStringList>

const QColor CalibrationPicture::kGround(0, 130, 0);
const QColor CalibrationPicture::kDisc(0, 0, 0);
const QColor CalibrationPicture::kEdge(0, 0, 200);

namespace {
// Smoothing the picture's colours never makes red; a seam that lets a white
// ground show through even a little does.
constexpr int kLightRed = 16;
// An edge drawn thicker than this is a band, not the picture's edge.
constexpr int kThickestEdge = 6;
} // namespace

QImage CalibrationPicture::make(QSize size, const QList<QColor> &edges)
{
    const QList<QColor> e = edges.size() == 4 ? edges : QList<QColor>{kEdge, kEdge, kEdge, kEdge};
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    const int w = size.width();
    const int h = size.height();
    // Edges a hundredth of the shorter side thick (at least a pixel), so
    // they still show in a picture decoded smaller to be drawn smaller.
    const int t = qMax(1, qMin(w, h) / 100);
    p.fillRect(0, 0, t, h, e.at(3));
    p.fillRect(w - t, 0, t, h, e.at(1));
    p.fillRect(t, 0, w - 2 * t, t, e.at(0));
    p.fillRect(t, h - t, w - 2 * t, t, e.at(2));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kDisc);
    const qreal d = qMin(w, h) / 2.0;
    p.drawEllipse(QRectF(w / 2.0 - d / 2, h / 2.0 - d / 2, d, d));
    return image;
}

QList<QColor> CalibrationPicture::distinctEdges()
{
    return {QColor(0, 0, 255), QColor(0, 255, 255), QColor(255, 0, 255), QColor(255, 255, 0)};
}

QRect CalibrationPicture::boundsOf(const QImage &shot, QColor colour, QRect area, int tolerance)
{
    QRect bounds;
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < tolerance && qAbs(c.green() - colour.green()) < tolerance
                && qAbs(c.blue() - colour.blue()) < tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

bool CalibrationPicture::isRound(const QRect &disc)
{
    return disc.isValid() && disc.width() > 6 && qAbs(disc.width() - disc.height()) <= 1;
}

QPoint CalibrationPicture::lightPixel(const QImage &shot, QRect area)
{
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(x, y).red() > kLightRed)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

QStringList CalibrationPicture::missingEdges(const QImage &shot, QRect area, const QList<QColor> &edges)
{
    // The picture is where its ground and circle are, widened to the edges.
    QRect drawn = boundsOf(shot, kGround, area, 60).adjusted(-1, -1, 1, 1);
    const char *names[] = {"top", "right", "bottom", "left"};
    QStringList missing;
    for (int i = 0; i < 4; ++i) {
        const QRect line = boundsOf(shot, edges.at(i), area, 60);
        const bool across = i % 2 == 0;
        const QRect side = i == 0 ? QRect(drawn.left(), drawn.top(), drawn.width(), 1)
                         : i == 1 ? QRect(drawn.right(), drawn.top(), 1, drawn.height())
                         : i == 2 ? QRect(drawn.left(), drawn.bottom(), drawn.width(), 1)
                                  : QRect(drawn.left(), drawn.top(), 1, drawn.height());
        const bool shows = line.isValid() && line.intersects(side.adjusted(-1, -1, 1, 1))
                           && (across ? line.width() >= drawn.width() - 4 && line.height() <= kThickestEdge
                                      : line.height() >= drawn.height() - 4 && line.width() <= kThickestEdge);
        if (!shows)
            missing.append(QString::fromLatin1(names[i]));
    }
    return missing;
}
