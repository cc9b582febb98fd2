#include "ui/KVTContractTextView.h"

#include <QImage>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcContract, "kvt.contract")
}

KVTContractTextView::KVTContractTextView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
}

QVariant KVTContractTextView::loadResource(int type, const QUrl &name)
{
    // Pictures inlined as data: addresses are part of the text.
    if (name.scheme() == QLatin1String("data"))
        return QTextBrowser::loadResource(type, name);
    qCDebug(lcContract) << "not loaded:" << name.toDisplayString();
    // Something must come back: given nothing, the document reads the
    // address itself and the image handler opens it as a file name.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QByteArray("");
}
