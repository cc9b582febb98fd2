#include "platform/NamedImage.h"

#include "platform/PictureRaster.h"

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>
#include <QResource>
#include <QSet>

namespace {
// Pictures come drawn for one pixel per point (a build step draws them from
// their vector sources), so an ordinary screen copies pixels at launch
// instead of parsing drawings; other pixel ratios draw the source at their
// size through the image plugins.
QString rasterPath(const QString &name)
{
    return QStringLiteral(":/pictures/1x/") + name + QStringLiteral(".pix");
}

// Small pictures are stored as they are drawn and read where they lie;
// larger ones are unpacked.
QByteArray rasterBytes(const QResource &resource)
{
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    return resource.uncompressedData();
}

QString sourcePath(const QString &name)
{
    for (const char *ext : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

qreal screenScale()
{
    return qMax<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
}
} // namespace

bool NamedImage::exists(const QString &name)
{
    return QResource(rasterPath(name)).isValid() || !sourcePath(name).isEmpty();
}

QSize NamedImage::pointSize(const QString &name)
{
    const QResource raster(rasterPath(name));
    if (raster.isValid()) {
        // A packed picture is unpacked once, through the cache, for the
        // drawing that usually follows; a stored one gives its header.
        if (raster.compressionAlgorithm() != QResource::NoCompression)
            return pixmap(name).deviceIndependentSize().toSize();
        return PictureRaster::size(rasterBytes(raster));
    }
    const QString path = sourcePath(name);
    return path.isEmpty() ? QSize() : QImageReader(path).size();
}

QPixmap NamedImage::pixmap(const QString &name)
{
    const QString key = QStringLiteral("kvt:") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    const qreal scale = screenScale();
    const QResource raster(rasterPath(name));
    if (scale == 1.0 && raster.isValid()) {
        pm = QPixmap::fromImage(PictureRaster::decode(rasterBytes(raster)), Qt::NoFormatConversion);
    } else if (const QString path = sourcePath(name); path.isEmpty()) {
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            qWarning().noquote() << "image not found:" << name;
        }
        return {};
    } else if (path.endsWith(QLatin1String(".svg"))) {
        // Drawn at the screen's pixel ratio, shown at point size.
        QImageReader reader(path);
        reader.setScaledSize(reader.size() * scale);
        pm = QPixmap::fromImage(reader.read());
        pm.setDevicePixelRatio(scale);
    } else {
        pm.load(path);
    }
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon NamedImage::icon(const QString &name)
{
    const QPixmap pm = pixmap(name);
    return pm.isNull() ? QIcon() : QIcon(pm);
}
