/*
 * Lets the user choose one picture file. A handler set by setHandler, held in a function-local
 * static, takes the request when present; otherwise a file dialog opens at the pictures folder,
 * filtered to every format the image reader supports. Either way the callback is wrapped so that
 * it runs only for a non-empty path while the context object still lives.
 */
#include "platform/PhotoLibraryPicker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

namespace {
PhotoLibraryPicker::Handler &handler()
{
    static PhotoLibraryPicker::Handler h;
    return h;
}

QString pictureFilter()
{
    QStringList patterns;
    // With formats png and jpg, for example, the patterns join into "*.png *.jpg".
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}
} // namespace

void PhotoLibraryPicker::pick(QWidget *parent, QObject *context, Chosen chosen)
{
    QPointer<QObject> guard(context);
    auto guarded = [guard, chosen = std::move(chosen)](const QString &path) {
        if (guard && !path.isEmpty())
            chosen(path);
    };
    if (handler()) {
        handler()(parent, context, guarded);
        return;
    }
    auto *dialog = new QFileDialog(parent, QStringLiteral("从相册选择"),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   pictureFilter());
    // The dialog deletes itself once closed and open() returns at once, so pick keeps no pointer
    // to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, guarded);
    dialog->open();
}

bool PhotoLibraryPicker::isCameraAvailable()
{
    // The desktop stand-in has no camera.
    return false;
}

void PhotoLibraryPicker::setHandler(Handler h)
{
    handler() = std::move(h);
}
