/*
 * Sets up a benchmark's environment and makes a deterministic, photo-like JPEG test picture in
 * memory.
 */
#include "BenchSupport.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

void BenchSupport::prepareEnvironment(const QTemporaryDir &data)
{
    // An already named platform is kept; only an unset or empty one becomes offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KVT_DATA_DIR", data.path().toUtf8());
}

QByteArray BenchSupport::photoJpeg(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Seeded with the side, so equal sides give equal pixels from run to run.
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = qRgb((x * 255 / side + int(random.bounded(32))) % 256, (y * 255 / side) % 256,
                           int(random.bounded(256)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}
