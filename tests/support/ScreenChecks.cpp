/*
 * Measures rendered screens for screenshot tests. contentShare counts the pixels below a given row
 * that differ from the commonest colour, and emptyLists names the visible item views whose model
 * has no rows.
 */
#include "ScreenChecks.h"

#include <QHash>
#include <QAbstractItemView>
#include <QImage>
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
    // The commonest colour stands for the background: 1000 pixels of which 980 share one colour
    // give 20 / 1000 = 0.02.
    int most = 0;
    for (const int n : std::as_const(counts))
        most = qMax(most, n);
    const qint64 all = qint64(page.width()) * page.height();
    // An empty page gives 0 instead of dividing by zero.
    return all ? double(all - most) / double(all) : 0;
}

QStringList ScreenChecks::emptyLists(QWidget *root)
{
    QStringList empty;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>()) {
        // Lists paged or scrolled out of sight have no visible region.
        if (!view->isVisible() || view->visibleRegion().isEmpty() || !view->model())
            continue;
        // Only rows under the view's root index count.
        if (view->model()->rowCount(view->rootIndex()) == 0)
            empty << (view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : view->objectName());
    }
    return empty;
}
