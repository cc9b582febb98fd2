#include "ui/KVTContractTextView.h"

#include "platform/MainScreen.h"
#include "platform/RemoteImageLoader.h"
#include "platform/WebAddress.h"

#include <QLoggingCategory>
#include <QPixmap>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcContract, "kvt.contract")

// Something must come back for a picture: given nothing, the document reads
// the address itself and the image handler opens it as a file name.
QImage blankPicture()
{
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}
} // namespace

KVTContractTextView::KVTContractTextView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
}

void KVTContractTextView::setPage(const QString &html, const QUrl &pageUrl)
{
    ++m_pageSerial;
    m_pageUrl = pageUrl;
    m_pictures.clear();
    m_asked.clear();
    setHtml(html);
    if (m_loadsPictures)
        layOutLikeAPhonePage();
    moveCursor(QTextCursor::Start);
}

void KVTContractTextView::layOutLikeAPhonePage()
{
    QTextDocument *doc = document();
    QList<int> pictures;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    pictures << fragment.position() + i;
            }
        }
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // A picture takes a line of its own, as a page's block pictures do (the
    // rich text importer runs them into the paragraph before). From the end,
    // so the positions ahead stay valid.
    m_pictureInset = 0;
    for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
        cursor.setPosition(*it + 1);
        // The room the picture's line leaves (the page's body margins end
        // up on its blocks).
        const QTextBlockFormat line = cursor.blockFormat();
        m_pictureInset = qMax(m_pictureInset, int(line.leftMargin() + line.rightMargin()));
        if (!cursor.atBlockEnd())
            cursor.insertBlock(cursor.blockFormat(), QTextCharFormat());
        cursor.setPosition(*it);
        if (!cursor.atBlockStart())
            cursor.insertBlock(cursor.blockFormat(), QTextCharFormat());
    }
    // Label and value cells of a table share their first baseline, whatever
    // their paddings.
    const QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
    for (QTextFrame *frame : frames) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            // Same top padding across the row, so first lines start level.
            qreal top = 0;
            for (int column = 0; column < table->columns(); ++column)
                top = qMax(top, table->cellAt(row, column).format().toTableCellFormat().topPadding());
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                format.setTopPadding(top);
                format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
                cell.setFormat(format);
            }
        }
    }
    // A size written in the page is kept only up to the page width (keeping
    // its proportions): a phone page's pictures never run past the screen.
    const int page = pageWidth();
    QList<std::pair<int, QTextImageFormat>> tooWide;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!fragment.charFormat().isImageFormat() || image.width() <= page)
                continue;
            if (image.height() > 0)
                image.setHeight(image.height() * page / image.width());
            image.setWidth(page);
            for (int i = 0; i < fragment.length(); ++i)
                tooWide.append({fragment.position() + i, image});
        }
    }
    for (const auto &[at, image] : std::as_const(tooWide)) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
    cursor.endEditBlock();
}

QVariant KVTContractTextView::loadResource(int type, const QUrl &name)
{
    // Pictures inlined as data: addresses are part of the text.
    if (name.scheme() == QLatin1String("data"))
        return QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::ImageResource && m_loadsPictures)
        return loadPicture(name);
    qCDebug(lcContract) << "not loaded:" << name.toDisplayString();
    if (type == QTextDocument::ImageResource)
        return blankPicture();
    return QByteArray("");
}

QVariant KVTContractTextView::loadPicture(const QUrl &name)
{
    const QUrl url = m_pageUrl.resolved(name);
    if (const auto kept = m_pictures.constFind(url); kept != m_pictures.constEnd())
        return *kept;
    if (m_asked.contains(url) || !WebAddress::isWeb(url) || m_asked.size() >= kMaxPictures) {
        if (!m_asked.contains(url))
            qCDebug(lcContract) << "picture not loaded:" << url.toDisplayString();
        return blankPicture();
    }
    m_asked.insert(url);
    const quint64 serial = m_pageSerial;
    QPointer<KVTContractTextView> self(this);
    // A kept picture is handed over before load() returns, in the middle of
    // the layout that asked for it: it is only noted then, and returned below.
    auto answeredAtOnce = std::make_shared<bool>(true);
    RemoteImageLoader::shared()->load(url.toString(), this, [self, serial, url, name, answeredAtOnce](const QPixmap &pixmap) {
        if (!self || self->m_pageSerial != serial || pixmap.isNull())
            return;
        self->m_pictures.insert(url, self->fitted(pixmap.toImage()));
        if (*answeredAtOnce)
            return;
        // The layout asks again for the picture (and its size) when redone.
        self->document()->addResource(QTextDocument::ImageResource, name, self->m_pictures.value(url));
        self->document()->markContentsDirty(0, self->document()->characterCount());
    });
    *answeredAtOnce = false;
    if (const auto kept = m_pictures.constFind(url); kept != m_pictures.constEnd())
        return *kept;
    return blankPicture();
}

int KVTContractTextView::pageWidth() const
{
    // Before it is laid out the view has no width of its own yet: the screen's.
    const int viewWidth = isVisible() && viewport()->width() > 0 ? viewport()->width() : MainScreen::size().width();
    // The document margin is the root frame's margin.
    const QTextFrameFormat root = document()->rootFrame()->frameFormat();
    return qMax(1, viewWidth - int(root.leftMargin() + root.rightMargin() + 2 * (root.padding() + root.border()))
                       - m_pictureInset);
}

QImage KVTContractTextView::fitted(const QImage &picture) const
{
    const int pageWidth = this->pageWidth();
    QImage image = picture.width() > pageWidth ? picture.scaledToWidth(pageWidth, Qt::SmoothTransformation) : picture;
    const int maxHeight = pageWidth * kMaxPictureAspect;
    if (image.height() > maxHeight)
        image = image.copy(0, 0, image.width(), maxHeight);
    return image;
}
