#pragma once

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>

class PictureDiskCache;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;

// Pictures by address for image views and painted rows. Pictures are
// decoded on worker threads, scaled while decoding to the size they are
// drawn at (times the screen's pixel ratio), and kept decoded in memory by
// address and size; the downloaded bytes stay on disk under the data
// directory. One address is never downloaded twice at the same time:
// everyone who asks while it is on its way is served by the one request.
// Handlers run on the main thread. Only http and https addresses are loaded.
// Downloads share one budget of bytes in flight and a cap on how many run
// at once; the rest wait their turn, first asked first served.
class RemoteImageLoader : public QObject
{
    Q_OBJECT
public:
    // Gets the picture, or a null pixmap when it could not be had.
    using Handler = std::function<void(const QPixmap &pixmap)>;

    static RemoteImageLoader *shared();
    ~RemoteImageLoader() override;

    // Hands the picture at url to handler on the main thread: before this
    // returns when it is kept decoded in memory (or the address is refused),
    // otherwise once it is read from disk or downloaded and decoded. When a
    // context is given and destroyed first, the handler never runs.
    // Without a size the picture comes at its own size.
    void load(const QString &url, QObject *context, Handler handler);
    // The same, decoded for drawing at drawnSize (logical pixels): scaled
    // down (never up) so that it still covers drawnSize on this screen.
    void load(const QString &url, const QSize &drawnSize, QObject *context, Handler handler);

    // For painting code: the picture when it is kept decoded in memory;
    // never reads or decodes anything itself. Otherwise starts loading it
    // (once per address and size) and runs ready when it has arrived, at
    // most once per context while it is on its way; an address that failed
    // is not asked again for a while.
    QPixmap pixmapIfCached(const QString &url, QObject *context, std::function<void()> ready);
    QPixmap pixmapIfCached(const QString &url, const QSize &drawnSize, QObject *context, std::function<void()> ready);

    // Shows the named placeholder on the label at once and the picture when
    // it arrives; a failure keeps the placeholder. A later call for the same
    // label wins over an earlier one still on its way. Pictures come at
    // their own size: a label usually wants setScaledContents(true).
    static void setImage(QLabel *label, const QString &url, const QString &placeholderName = QString());

    // Forgets the decoded pictures (the disk copies stay).
    void clearMemoryCache();
    // Forgets the disk copies too: none is read from now on, and pictures
    // still on their way are not kept. Returns at once; the old files are
    // deleted on a worker.
    void clearDiskCache();
    // Pictures asked for and not handed over yet (downloads and decodes).
    int requestsInFlight() const { return int(m_decodes.size()); }
    // Failed addresses resting before they are asked again.
    int failuresRemembered() const { return int(m_recentFailures.size()); }

    // The longest one picture download may take from start to end, in
    // milliseconds (<= 0: none); the app fills it with the deadline its
    // service requests have. Read as each download starts.
    static std::function<int()> requestDeadlineMs;

    // Runs on the decoding thread right before each decode; lets tests see
    // where decoding happens. Set it while nothing is loading.
    static void setDecodeProbe(std::function<void()> probe);

private:
    struct Waiter
    {
        bool hasContext = false;
        QPointer<QObject> context;
        Handler handler;
        bool notifyOnly = false;
    };
    // One picture at one size on its way.
    struct Decode
    {
        QUrl url;
        QString urlKey;
        QSize pixelSize; // empty: the picture's own size
        qreal pixelRatio = 1;
        QList<Waiter> waiters;
    };
    struct Download
    {
        QUrl url;
        QPointer<QNetworkReply> reply; // null while waiting its turn
        QStringList decodes;
        qint64 charge = 0; // bytes of the budget it holds
    };

    explicit RemoteImageLoader(QObject *parent = nullptr);
    QNetworkAccessManager *network();
    QString diskDir();
    PictureDiskCache *disk();
    static QString keyOf(const QUrl &url);

    void request(const QString &urlText, const QSize &drawnSize, Waiter waiter);
    void readFromDisk(const QString &decodeKey);
    void download(const QString &decodeKey);
    bool canStartAnother() const;
    void startWaitingDownloads();
    bool isWanted(const Download &download) const;
    void start(const QString &urlKey, Download &download);
    void chargeFor(Download &download, qint64 bytes);
    void downloaded(const QString &urlKey, QNetworkReply *reply);
    void decodeBytes(const QString &decodeKey, const QByteArray &bytes, bool store);
    void decoded(const QString &decodeKey, QImage image, bool fromDisk);
    void fail(const QString &decodeKey);
    void rememberFailure(const QString &urlKey);
    void remember(const QString &key, const QPixmap &pixmap);
    static void deliver(const QList<Waiter> &waiters, const QPixmap &pixmap);

    QNetworkAccessManager *m_network = nullptr;
    QThreadPool *m_pool = nullptr;
    QString m_diskDir;
    std::unique_ptr<PictureDiskCache> m_disk;
    QCache<QString, QPixmap> m_memory;
    QHash<QString, Decode> m_decodes;
    // Running and waiting, by address.
    QHash<QString, Download> m_downloads;
    std::deque<QString> m_waitingDownloads;
    int m_runningDownloads = 0;
    // Held by running downloads and by downloaded bytes not decoded yet.
    qint64 m_bytesInFlight = 0;
    QHash<QString, QDeadlineTimer> m_recentFailures;
};
