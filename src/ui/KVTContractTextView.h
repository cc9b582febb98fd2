#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

// Rich text view for documents from the service: their HTML is shown as
// written, but nothing outside the text is read or fetched (no remote or
// local files) and links do not navigate.
//
// A view that loads pictures (the product's description and parameters
// pages) also shows the page's http and https pictures, fetched through the
// image loader, scaled down to the page width, at most kMaxPictures per
// page; nothing else is fetched and no script runs.
class KVTContractTextView : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int kMaxPictures = 40;
    // A picture taller than this many page widths is cut to it.
    static constexpr int kMaxPictureAspect = 8;

    explicit KVTContractTextView(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

    void setLoadsPictures(bool loads) { m_loadsPictures = loads; }
    bool loadsPictures() const { return m_loadsPictures; }
    // Shows html as the page at pageUrl (relative picture addresses are
    // read against it); forgets the pictures of the page before.
    void setPage(const QString &html, const QUrl &pageUrl);
    // Pictures of the current page that have arrived.
    int picturesShown() const { return int(m_pictures.size()); }

private:
    void layOutLikeAPhonePage();
    QVariant loadPicture(const QUrl &name);
    // The width a picture may take: the view's less the page's margins.
    int pageWidth() const;
    QImage fitted(const QImage &picture) const;

    bool m_loadsPictures = false;
    QUrl m_pageUrl;
    quint64 m_pageSerial = 0;
    int m_pictureInset = 0;
    QHash<QUrl, QImage> m_pictures;
    QSet<QUrl> m_asked;
};
