#include "ScreenChecks.h"

#include <QHash>
#include <QImage>

double ScreenChecks::contentShare(const QImage &image, int top)
{
    const QImage page = image.copy(0, top, image.width(), image.height() - top).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < page.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            ++counts[line[x]];
    }
    int most = 0;
    for (const int n : std::as_const(counts))
        most = qMax(most, n);
    const qint64 all = qint64(page.width()) * page.height();
    return all ? double(all - most) / double(all) : 0;
}
