// Build step: draws every picture of the resource list at one pixel per
// point and writes the pixels with a resource list of the results, so the
// app shows its pictures on an ordinary screen without parsing a drawing or
// loading an image decoder at launch. Pictures keep their names (the
// aliases the code asks for). The format is the one `PictureRaster` reads:
// its header, then the premultiplied pixels; the resource compiler
// compresses them.
//
// Usage: kvt-rasterize RESOURCES.qrc OUTPUT_DIR
// Writes OUTPUT_DIR/pictures.qrc and OUTPUT_DIR/1x/<file>.pix.
#include "platform/PictureRaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

constexpr qsizetype kUncompressedLimit = 256 * 1024;

struct Entry
{
    QString alias; // images/<name>.svg, as the code looks it up
    QString source; // relative to the resource list
};

QList<Entry> svgEntries(const QString &qrcPath, QString *error)
{
    QFile file(qrcPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + qrcPath;
        return {};
    }
    QList<Entry> entries;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("file"))
            continue;
        const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
        const QString source = xml.readElementText().trimmed();
        const QString name = alias.isEmpty() ? source : alias;
        if (name.startsWith(QLatin1String("images/")) && name.endsWith(QLatin1String(".svg")))
            entries.append({name, source});
    }
    if (xml.hasError())
        *error = qrcPath + QStringLiteral(": ") + xml.errorString();
    return entries;
}

// The bytes only change when the picture does, so unchanged pictures do not
// make the resources rebuild.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kvt-rasterize RESOURCES.qrc OUTPUT_DIR\n");
        return 2;
    }
    const QString qrcPath = args.at(1);
    const QDir out(args.at(2));
    const QDir sourceDir = QFileInfo(qrcPath).absoluteDir();
    if (!out.mkpath(QStringLiteral("1x"))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.filePath(QStringLiteral("1x"))));
        return 1;
    }

    QString error;
    const QList<Entry> entries = svgEntries(qrcPath, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QString list = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/pictures\">\n");
    for (const Entry &entry : entries) {
        QSvgRenderer svg(sourceDir.filePath(entry.source));
        if (!svg.isValid() || svg.defaultSize().isEmpty()) {
            std::fprintf(stderr, "%s: not a drawable picture\n", qPrintable(entry.source));
            return 1;
        }
        // Drawn exactly as the app would draw it at one pixel per point.
        QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();

        const QByteArray pixels = PictureRaster::encode(image);
        const QString file = QStringLiteral("1x/") + QFileInfo(entry.source).completeBaseName() + QStringLiteral(".pix");
        if (!writeIfChanged(out.filePath(file), pixels)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(file)));
            return 1;
        }
        QString name = entry.alias.mid(int(qstrlen("images/")));
        name.chop(int(qstrlen(".svg")));
        // Small pictures, the icons a screen shows at once, stay uncompressed:
        // the app reads them where they lie instead of unpacking each one.
        const bool small = pixels.size() <= kUncompressedLimit;
        list += QStringLiteral("    <file alias=\"1x/%1.pix\"%3>%2</file>\n")
                    .arg(name.toHtmlEscaped(), file,
                         small ? QStringLiteral(" compression-algorithm=\"none\"") : QString());
    }
    list += QStringLiteral("  </qresource>\n</RCC>\n");
    if (!writeIfChanged(out.filePath(QStringLiteral("pictures.qrc")), list.toUtf8())) {
        std::fprintf(stderr, "cannot write the resource list\n");
        return 1;
    }
    return 0;
}
