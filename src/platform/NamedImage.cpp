#include "platform/NamedImage.h"

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {
QString pathOf(const QString &name)
{
    for (const char *ext : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// The size a picture declares in its root element's plain width and
// height, read without parsing the whole drawing; invalid when the root
// says it another way (units, a view box alone), which the renderer reads.
QSize svgRootSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("svg"))
            return {};
        bool okW = false, okH = false;
        const int w = xml.attributes().value(QLatin1String("width")).toInt(&okW);
        const int h = xml.attributes().value(QLatin1String("height")).toInt(&okH);
        return okW && okH && w > 0 && h > 0 ? QSize(w, h) : QSize();
    }
    return {};
}
} // namespace

bool NamedImage::exists(const QString &name)
{
    return !pathOf(name).isEmpty();
}

QSize NamedImage::pointSize(const QString &name)
{
    const QString path = pathOf(name);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg"))) {
        const QSize size = svgRootSize(path);
        return size.isValid() ? size : QSvgRenderer(path).defaultSize();
    }
    return QImageReader(path).size();
}

QPixmap NamedImage::pixmap(const QString &name)
{
    const QString key = QStringLiteral("kvt:") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    const QString path = pathOf(name);
    if (path.isEmpty()) {
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            qWarning().noquote() << "image not found:" << name;
        }
        return {};
    }
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        // Drawn at the screen's pixel ratio, shown at point size.
        const qreal scale = qMax<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
        pm = QPixmap(svg.defaultSize() * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        svg.render(&p);
        p.end();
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
