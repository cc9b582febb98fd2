#include "ScreenChecks.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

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

QStringList ScreenChecks::scrollBarsShown(QWidget *window)
{
    QStringList shown;
    for (QAbstractScrollArea *area : window->findChildren<QAbstractScrollArea *>()) {
        if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
            shown << QString::fromLatin1(area->metaObject()->className());
    }
    return shown;
}
