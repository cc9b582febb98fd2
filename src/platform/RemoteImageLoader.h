#pragma once

#include "platform/PictureFit.h"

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
// drawn at (times the screen's pixel ratio), and kept decoded in one memory
// cache with a byte budget, least recently used out first; the downloaded
// bytes stay on disk under the data directory. Only raster formats are
// decoded. A picture whose decoding would hold more than kMaxPixels at 32
// bits at once (its pixels, and the coefficients of the whole picture a
// progressive JPEG's decoder keeps), or a side longer than kMaxSide, or
// that names no size at all, or a JPEG of more than kMaxJpegScans scans, or
// a GIF whose codes make more pixels than its frames hold (or a frame of
// more than kMaxPixels), is refused before it is decoded. One address is
// never downloaded twice at the same time: everyone who asks while it is on
// its way is served by the one request, and a recent failure answers every
// asker.
// Handlers run on the main thread. Only http and https addresses are loaded.
// Downloads share one budget of bytes in flight (counting what arrives
// once it passes what was announced) and a cap on how many run at once;
// the rest wait their turn, the latest asked first. A download that stays
// under a floor rate after its first bytes ends as a failure.
class RemoteImageLoader : public QObject
{
    Q_OBJECT
public:
    // Gets the picture, or a null pixmap when it could not be had.
    using Handler = std::function<void(const QPixmap &pixmap)>;

    // The most pixels, and the longest side, of a picture that is decoded.
    static constexpr qint64 kMaxPixels = 4096LL * 4096;
    static constexpr int kMaxSide = 16384;
    // Decoded pictures kept in memory, and the most one of them takes:
    // one picture never pushes out every other on screen.
    static constexpr qint64 kMemoryBudgetBytes = 48LL * 1024 * 1024;
    static constexpr qint64 kMaxKeptBytes = kMemoryBudgetBytes / 4;
    // The most scans a JPEG may have. A progressive encoder writes about ten
    // for a colour picture and tuned ones a few dozen; each scan is one more
    // pass over every block, so thousands tie a decoder up for a minute.
    static constexpr int kMaxJpegScans = 256;

    static RemoteImageLoader *shared();
    ~RemoteImageLoader() override;

    // Hands the picture at url to handler on the main thread: before this
    // returns when it is kept decoded in memory (or the address is refused),
    // otherwise once it is read from disk or downloaded and decoded. When a
    // context is given and destroyed first, the handler never runs.
    // Without a size the picture comes at its own size.
    void load(const QString &url, QObject *context, Handler handler);
    // The same, decoded for drawing at drawnSize (logical pixels) the way
    // mode draws it: scaled down (never up) to the size it takes on this
    // screen, covering drawnSize for Fill, inside it for Fit.
    void load(const QString &url, const QSize &drawnSize, QObject *context, Handler handler,
              PictureFit::Mode mode = PictureFit::Fill);

    // For painting code: the picture when it is kept decoded in memory;
    // never reads or decodes anything itself. Otherwise starts loading it
    // (once per address and size) and runs ready when it has arrived, at
    // most once per context while it is on its way; an address that failed
    // is not asked again for a while.
    QPixmap pixmapIfCached(const QString &url, QObject *context, std::function<void()> ready);
    QPixmap pixmapIfCached(const QString &url, const QSize &drawnSize, QObject *context, std::function<void()> ready,
                           PictureFit::Mode mode = PictureFit::Fill);

    // Shows the named placeholder on the label at once and the picture when
    // it arrives; a failure keeps the placeholder. A later call for the same
    // label wins over an earlier one still on its way. A label that scales
    // its contents gets the picture decoded at its own size (asked again
    // when it grows); any other label at the picture's size.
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
    // Downloads running now (not those waiting their turn).
    int downloadsRunning() const { return m_runningDownloads; }
    // Bytes of the decoded pictures kept in memory.
    qint64 memoryBytes() const { return qint64(m_memory.totalCost()) * 1024; }

    // The longest one picture download may take from start to end, in
    // milliseconds (<= 0: none); the app fills it with the deadline its
    // service requests have. Read as each download starts.
    static std::function<int()> requestDeadlineMs;
    // A download that, once its first bytes are in, brings fewer than
    // bytesPerSecond over any window of windowMs ends as a failure.
    struct Floor
    {
        qint64 bytesPerSecond = 2048;
        int windowMs = 5000;
    };
    static Floor transferFloor;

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
        PictureFit::Mode mode = PictureFit::Fill;
        qreal pixelRatio = 1;
        QList<Waiter> waiters;
        quint64 lastAsked = 0; // the ask count when it was last asked for
    };
    struct Download
    {
        QUrl url;
        QPointer<QNetworkReply> reply; // null while waiting its turn
        QStringList decodes;
        qint64 charge = 0; // bytes of the budget it holds
        qint64 announced = 0; // what its answer may bring, as far as known
    };

    explicit RemoteImageLoader(QObject *parent = nullptr);
    QNetworkAccessManager *network();
    QString diskDir();
    PictureDiskCache *disk();
    static QString keyOf(const QUrl &url);

    void request(const QString &urlText, const QSize &drawnSize, PictureFit::Mode mode, Waiter waiter);
    void readFromDisk(const QString &decodeKey);
    void startDiskReads();
    void download(const QString &decodeKey);
    void moveToFront(const QString &urlKey);
    bool canStartAnother() const;
    void startWaitingDownloads();
    bool isWanted(const Download &download) const;
    static bool isWanted(const Decode &decode);
    void start(const QString &urlKey, Download &download);
    void chargeFor(Download &download, qint64 bytes);
    void arrived(const QString &urlKey, QNetworkReply *reply);
    void watchRate(QNetworkReply *reply);
    void downloaded(const QString &urlKey, QNetworkReply *reply);
    void decodeBytes(const QString &decodeKey, const QByteArray &bytes, bool store);
    void decoded(const QString &decodeKey, QImage image, bool fromDisk);
    void fail(const QString &decodeKey);
    void rememberFailure(const QString &urlKey, quint64 asked);
    quint64 lastAskOf(const QStringList &decodeKeys) const;
    bool isResting(const QString &urlKey);
    void remember(const QString &key, const QPixmap &pixmap);
    static void deliver(const QList<Waiter> &waiters, const QPixmap &pixmap);

    QNetworkAccessManager *m_network = nullptr;
    QThreadPool *m_pool = nullptr;
    QString m_diskDir;
    std::unique_ptr<PictureDiskCache> m_disk;
    QCache<QString, QPixmap> m_memory;
    QHash<QString, Decode> m_decodes;
    // Disk reads asked for since the last turn of the event loop, handed to
    // one worker together: rows painted in a frame ask for several.
    struct DiskRead
    {
        QString key;
        QString urlKey;
        QSize target;
        PictureFit::Mode mode;
    };
    QList<DiskRead> m_diskReads;
    // Running and waiting, by address; the latest ask at the back.
    QHash<QString, Download> m_downloads;
    std::deque<QString> m_waitingDownloads;
    int m_runningDownloads = 0;
    // Held by running downloads and by downloaded bytes not decoded yet.
    qint64 m_bytesInFlight = 0;
    // A failed address rests until its deadline; when full, the record
    // forgets the address asked for longest ago.
    struct Failure
    {
        QDeadlineTimer rest;
        quint64 lastAsked = 0;
    };
    QHash<QString, Failure> m_recentFailures;
    quint64 m_asks = 0;
};
