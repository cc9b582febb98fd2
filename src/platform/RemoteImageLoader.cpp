#include "platform/RemoteImageLoader.h"

#include "platform/AppLifetime.h"
#include "platform/BodyLimit.h"
#include "platform/DataDirectory.h"
#include "platform/NamedImage.h"
#include "platform/PictureDiskCache.h"
#include "platform/PictureFit.h"
#include "platform/PictureHeader.h"
#include "platform/RequestDeadline.h"
#include "platform/WebAddress.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
Q_LOGGING_CATEGORY(lcImages, "kvt.images")

constexpr qint64 kDiskBudgetBytes = 64LL * 1024 * 1024;
constexpr int kTransferTimeoutMs = 30000;
// Until the app says otherwise: the service requests' own default. It is
// also the ceiling when the app sets no deadline: a picture always ends.
constexpr int kDefaultDeadlineMs = 120000;
// Downloads at once, and the bytes they and the decodes after them may hold
// together. A download holds the picture limit until its answer announces
// a smaller length, so a budget of four pictures always lets one through.
constexpr int kMaxDownloads = 6;
constexpr qint64 kBytesInFlightBudget = 4 * BodyLimit::kPictureBytes;
// Painted rows ask on every repaint; a failed address rests this long.
constexpr int kFailureRestMs = 30000;
// Failed addresses remembered at most; a flick past many broken pictures
// must not grow the record for the whole session.
constexpr int kMaxFailures = 256;

const char *const kTooSlow = "kvtTransferTooSlow";
const char *const kUnwanted = "kvtNoLongerWanted";

// The picture of one label: asked for at the size the label draws it, and
// a label that stretches its picture shows it in the proportions of the
// rectangle it draws it in, shaped again whenever that changes.
class LabelPicture : public QObject
{
public:
    static LabelPicture *of(QLabel *label)
    {
        auto *self = label->findChild<LabelPicture *>(QString(), Qt::FindDirectChildrenOnly);
        return self ? self : new LabelPicture(label);
    }

    void setAddress(const QString &url, const QPixmap &placeholder)
    {
        m_url = url;
        m_askedAt = QSize();
        m_firstAsk = m_asks + 1;
        m_shownAsk = 0;
        show(placeholder);
        ask();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange) {
            shape();
            ask();
        } else if (event->type() == QEvent::Show) {
            ask();
        }
        return false;
    }

private:
    explicit LabelPicture(QLabel *label)
        : QObject(label)
        , m_label(label)
    {
        label->installEventFilter(this);
    }

    // A stretching label is asked for once it is on show, at its size then,
    // and again only when it grows past that; others take the picture whole.
    void ask()
    {
        QSize size;
        if (m_label->hasScaledContents()) {
            size = drawnSize();
            if (!m_label->isVisible() || size.isEmpty())
                return;
            if (m_askedAt.isValid() && m_askedAt.expandedTo(size) == m_askedAt)
                return;
        } else if (m_askedAt.isValid()) {
            return;
        }
        m_askedAt = size.isValid() ? size : QSize(0, 0);
        const quint64 serial = ++m_asks;
        RemoteImageLoader::shared()->load(
            m_url, size, this,
            [this, serial](const QPixmap &pixmap) {
                // The label may have been given another address meanwhile,
                // or have grown and shown the picture asked for since.
                if (pixmap.isNull() || serial < m_firstAsk || serial < m_shownAsk)
                    return;
                m_shownAsk = serial;
                show(pixmap);
            },
            PictureFit::Art);
    }

    void show(const QPixmap &pixmap)
    {
        m_picture = pixmap;
        shape();
    }

    void shape()
    {
        if (!m_label->hasScaledContents())
            m_label->setPixmap(m_picture);
        else
            m_label->setPixmap(PictureFit::shaped(m_picture, drawnSize(), PictureFit::Art));
    }

    // Where the label draws its picture: inside its margins.
    QSize drawnSize() const
    {
        const int margin = m_label->margin();
        return m_label->contentsRect().adjusted(margin, margin, -margin, -margin).size();
    }

    QLabel *m_label;
    QPixmap m_picture;
    QString m_url;
    QSize m_askedAt;
    // Asks are numbered: the first of the current address, and the one
    // whose picture shows.
    quint64 m_asks = 0;
    quint64 m_firstAsk = 0;
    quint64 m_shownAsk = 0;
};

QMutex g_probeLock;
std::function<void()> g_probe;

int costOf(const QPixmap &pixmap)
{
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * qMax(1, pixmap.depth()) / 8;
    return int(qMax<qint64>(1, bytes / 1024));
}

// Decoding is background work: the main thread wins the processor over it.
void yieldToTheMainThread()
{
#ifdef Q_OS_LINUX
    thread_local bool lowered = false;
    if (!lowered) {
        lowered = true;
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
    }
#endif
}

// The most bytes decoding a picture holds at once, counted against the
// pixel cap at 32 bits. Most decoders make every pixel of the picture
// (allocated, at pixelBytes each) before it is scaled; a JPEG's is decoded
// straight to about the size wanted, but one that keeps its coefficients
// for the whole picture (workingBytes) keeps them beside those pixels at
// full size, whatever size it is decoded at.
qint64 decodeCost(QSize allocated, qint64 pixelBytes, qint64 workingBytes, QSize wanted)
{
    return qMax(qint64(allocated.width()) * allocated.height() * pixelBytes,
                workingBytes + qint64(wanted.width()) * wanted.height() * 4);
}

// Runs on a worker: the picture in bytes, scaled while decoding to the
// size mode draws it at in target (never enlarged), in a format painting
// takes as is. Only raster formats are taken, and what decoding would
// allocate and do is read from the bytes first: a picture that would take
// more than any screen could use is never decoded, nor a JPEG of more
// scans than an encoder writes, nor a GIF whose codes make more pixels
// than its frames hold. A picture too large to be kept in memory comes
// scaled down to what is kept, at its own size in logical pixels (a pixel
// ratio below 1): not kept, each paint would ask for it and decode it
// again.
QImage decode(const QByteArray &bytes, const QSize &target, PictureFit::Mode mode)
{
    yieldToTheMainThread();
    {
        QMutexLocker lock(&g_probeLock);
        if (g_probe)
            g_probe();
    }
    const QByteArray format = PictureHeader::rasterFormat(bytes);
    if (format.isEmpty()) {
        qCInfo(lcImages) << "picture refused before decoding: not in a raster format";
        return {};
    }
    qint64 workingBytes = 0;
    if (format == "jpeg") {
        const int scans = PictureHeader::jpegScans(bytes, RemoteImageLoader::kMaxJpegScans);
        if (scans > RemoteImageLoader::kMaxJpegScans) {
            qCInfo(lcImages) << "picture refused before decoding: a JPEG of more than" << scans - 1 << "scans";
            return {};
        }
        workingBytes = PictureHeader::jpegCoefficientBytes(bytes);
    } else if (format == "gif") {
        // Its decoder follows every code, whatever its frame holds: a few
        // bytes of codes make thousands of pixels each.
        const PictureHeader::GifFrames frames = PictureHeader::gifFrames(bytes);
        if (frames.overrun) {
            qCInfo(lcImages) << "picture refused before decoding: a GIF whose codes make more pixels than its"
                             << "frames hold";
            return {};
        }
        if (frames.largestFrame > RemoteImageLoader::kMaxPixels) {
            qCInfo(lcImages) << "picture refused before decoding: a GIF frame of" << frames.largestFrame << "pixels";
            return {};
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize natural = reader.size();
    // A GIF's reader names its first frame; its decoder allocates the
    // logical screen. Whatever the decoder's own format, the picture ends
    // in 32 bits a pixel.
    QSize allocated = natural;
    if (format == "gif")
        allocated = allocated.expandedTo(PictureHeader::gifScreen(bytes));
    if (natural.isEmpty() || allocated.width() > RemoteImageLoader::kMaxSide
        || allocated.height() > RemoteImageLoader::kMaxSide) {
        qCInfo(lcImages) << "picture refused before decoding, its header names" << allocated;
        return {};
    }
    QSize wanted = natural;
    if (!target.isEmpty()) {
        const QSizeF drawn = PictureFit::placed(QSizeF(natural), QRectF(QPointF(), QSizeF(target)), mode).size();
        const QSize scaled(qMax(1, qCeil(drawn.width() - 0.001)), qMax(1, qCeil(drawn.height() - 0.001)));
        if (scaled.width() < natural.width() && scaled.height() < natural.height())
            wanted = scaled;
    }
    qreal shrunk = 1;
    const qint64 wantedBytes = qint64(wanted.width()) * wanted.height() * 4;
    if (wantedBytes > RemoteImageLoader::kMaxKeptBytes) {
        const qreal factor = std::sqrt(qreal(RemoteImageLoader::kMaxKeptBytes) / qreal(wantedBytes));
        const QSize kept(qMax(1, qFloor(wanted.width() * factor)), qMax(1, qFloor(wanted.height() * factor)));
        shrunk = qreal(kept.width()) / wanted.width();
        wanted = kept;
    }
    const qint64 pixelBytes = qMax(4, QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8);
    const qint64 cost = decodeCost(allocated, pixelBytes, workingBytes, wanted);
    if (cost > RemoteImageLoader::kMaxPixels * 4) {
        qCInfo(lcImages) << "picture refused before decoding, it would hold" << cost << "bytes:" << allocated << "at"
                         << pixelBytes << "bytes a pixel and" << workingBytes << "bytes of coefficients";
        return {};
    }
    if (wanted != natural)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QImage::Format pixels = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != pixels)
        image.convertTo(pixels);
    // Fewer pixels than logical ones: drawn at its own size all the same.
    image.setDevicePixelRatio(shrunk);
    return image;
}
} // namespace

std::function<int()> RemoteImageLoader::requestDeadlineMs;
RemoteImageLoader::Floor RemoteImageLoader::transferFloor;

RemoteImageLoader::RemoteImageLoader(QObject *parent)
    : QObject(parent)
    , m_pool(new QThreadPool(this))
{
    m_memory.setMaxCost(int(kMemoryBudgetBytes / 1024));
    m_pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 4, 1, 2));
}

RemoteImageLoader::~RemoteImageLoader()
{
    // Workers post back to this object: none may outlive it.
    m_pool->clear();
    m_pool->waitForDone();
}

RemoteImageLoader *RemoteImageLoader::shared()
{
    static QPointer<RemoteImageLoader> instance;
    if (!instance) {
        instance = new RemoteImageLoader;
        AppLifetime::adopt(instance);
    }
    return instance;
}

void RemoteImageLoader::setDecodeProbe(std::function<void()> probe)
{
    QMutexLocker lock(&g_probeLock);
    g_probe = std::move(probe);
}

QNetworkAccessManager *RemoteImageLoader::network()
{
    // Made on first use: nothing of this runs before the first frame.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return m_network;
}

QString RemoteImageLoader::diskDir()
{
    if (m_diskDir.isEmpty())
        m_diskDir = DataDirectory::privateDir(QStringLiteral("cache/images"));
    return m_diskDir;
}

PictureDiskCache *RemoteImageLoader::disk()
{
    // Made on the main thread before any worker is handed it.
    if (!m_disk) {
        m_disk = std::make_unique<PictureDiskCache>(diskDir(), kDiskBudgetBytes);
        PictureDiskCache *cache = m_disk.get();
        m_pool->start([cache] { cache->removeLeftovers(); });
    }
    return m_disk.get();
}

QString RemoteImageLoader::keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

namespace {
qreal screenRatio()
{
    return qGuiApp ? qMax<qreal>(1, qGuiApp->devicePixelRatio()) : 1;
}

QSize pixelSizeFor(const QSize &drawnSize, qreal ratio)
{
    if (drawnSize.isEmpty())
        return {};
    return QSize(qCeil(drawnSize.width() * ratio), qCeil(drawnSize.height() * ratio));
}

QString decodeKeyOf(const QString &urlKey, const QSize &pixelSize, PictureFit::Mode mode)
{
    return urlKey + QStringLiteral("#%1x%2/%3").arg(pixelSize.width()).arg(pixelSize.height()).arg(int(mode));
}
} // namespace

void RemoteImageLoader::load(const QString &url, QObject *context, Handler handler)
{
    load(url, QSize(), context, std::move(handler));
}

void RemoteImageLoader::load(const QString &url, const QSize &drawnSize, QObject *context, Handler handler,
                             PictureFit::Mode mode)
{
    Waiter waiter;
    waiter.hasContext = context != nullptr;
    waiter.context = context;
    waiter.handler = std::move(handler);
    request(url, drawnSize, mode, std::move(waiter));
}

QPixmap RemoteImageLoader::pixmapIfCached(const QString &url, QObject *context, std::function<void()> ready)
{
    return pixmapIfCached(url, QSize(), context, std::move(ready));
}

QPixmap RemoteImageLoader::pixmapIfCached(const QString &urlText, const QSize &drawnSize, QObject *context,
                                          std::function<void()> ready, PictureFit::Mode mode)
{
    const QUrl url(urlText);
    if (!WebAddress::isWeb(url))
        return {};
    const QString urlKey = keyOf(url);
    const QSize pixelSize = pixelSizeFor(drawnSize, screenRatio());
    const QString key = decodeKeyOf(urlKey, pixelSize, pixelSize.isEmpty() ? PictureFit::Fill : mode);
    if (const QPixmap *hit = m_memory.object(key))
        return *hit;

    if (isResting(urlKey))
        return {};

    const auto pending = m_decodes.find(key);
    if (pending != m_decodes.end()) {
        for (const Waiter &w : std::as_const(pending->waiters)) {
            if (w.notifyOnly && w.hasContext == (context != nullptr) && w.context == context) {
                pending->lastAsked = ++m_asks;
                return {};
            }
        }
    }

    Waiter waiter;
    waiter.hasContext = context != nullptr;
    waiter.context = context;
    waiter.notifyOnly = true;
    waiter.handler = [ready = std::move(ready)](const QPixmap &) {
        if (ready)
            ready();
    };
    request(urlText, drawnSize, mode, std::move(waiter));
    return {};
}

void RemoteImageLoader::setImage(QLabel *label, const QString &url, const QString &placeholderName)
{
    if (!label)
        return;
    LabelPicture::of(label)->setAddress(url, placeholderName.isEmpty() ? QPixmap() : NamedImage::pixmap(placeholderName));
}

void RemoteImageLoader::request(const QString &urlText, const QSize &drawnSize, PictureFit::Mode mode, Waiter waiter)
{
    const QUrl url(urlText);
    if (!WebAddress::isWeb(url)) {
        deliver({waiter}, QPixmap());
        return;
    }
    const QString urlKey = keyOf(url);
    const qreal ratio = screenRatio();
    const QSize pixelSize = pixelSizeFor(drawnSize, ratio);
    if (pixelSize.isEmpty())
        mode = PictureFit::Fill;
    const QString key = decodeKeyOf(urlKey, pixelSize, mode);
    if (const QPixmap *hit = m_memory.object(key)) {
        deliver({waiter}, *hit);
        return;
    }
    // Whoever asks for an address that just failed hears so at once.
    if (isResting(urlKey)) {
        deliver({waiter}, QPixmap());
        return;
    }
    const auto pending = m_decodes.find(key);
    if (pending != m_decodes.end()) {
        pending->waiters.append(std::move(waiter));
        pending->lastAsked = ++m_asks;
        moveToFront(urlKey);
        return;
    }
    Decode entry;
    entry.url = url;
    entry.urlKey = urlKey;
    entry.pixelSize = pixelSize;
    entry.mode = mode;
    entry.pixelRatio = pixelSize.isEmpty() ? 1 : ratio;
    entry.waiters.append(std::move(waiter));
    entry.lastAsked = ++m_asks;
    m_decodes.insert(key, std::move(entry));

    // Already coming over the network: it serves this size too.
    const auto inFlight = m_downloads.find(urlKey);
    if (inFlight != m_downloads.end()) {
        inFlight->decodes.append(key);
        moveToFront(urlKey);
        return;
    }
    readFromDisk(key);
}

void RemoteImageLoader::moveToFront(const QString &urlKey)
{
    // A download still waiting its turn was just asked for again: it is
    // the latest ask now.
    const auto found = m_downloads.constFind(urlKey);
    if (found == m_downloads.constEnd() || found->reply)
        return;
    const auto at = std::find(m_waitingDownloads.begin(), m_waitingDownloads.end(), urlKey);
    if (at == m_waitingDownloads.end() || std::next(at) == m_waitingDownloads.end())
        return;
    m_waitingDownloads.erase(at);
    m_waitingDownloads.push_back(urlKey);
}

void RemoteImageLoader::readFromDisk(const QString &key)
{
    const auto entry = m_decodes.constFind(key);
    if (entry == m_decodes.constEnd())
        return;
    if (m_diskReads.isEmpty())
        QMetaObject::invokeMethod(this, &RemoteImageLoader::startDiskReads, Qt::QueuedConnection);
    m_diskReads.append({key, entry->urlKey, entry->pixelSize, entry->mode});
}

void RemoteImageLoader::startDiskReads()
{
    if (m_diskReads.isEmpty())
        return;
    PictureDiskCache *cache = disk();
    m_pool->start([this, cache, reads = std::exchange(m_diskReads, {})] {
        for (const DiskRead &read : reads) {
            QImage image;
            const QByteArray bytes = cache->read(read.urlKey, BodyLimit::kPictureBytes);
            if (!bytes.isEmpty()) {
                image = decode(bytes, read.target, read.mode);
                if (image.isNull())
                    cache->remove(read.urlKey); // unreadable: fetched again
            }
            QMetaObject::invokeMethod(
                this, [this, key = read.key, image = std::move(image)]() mutable { decoded(key, std::move(image), true); },
                Qt::QueuedConnection);
        }
    });
}

void RemoteImageLoader::download(const QString &key)
{
    const auto entry = m_decodes.constFind(key);
    if (entry == m_decodes.constEnd())
        return;
    const QString urlKey = entry->urlKey;
    const auto known = m_downloads.find(urlKey);
    if (known != m_downloads.end()) {
        known->decodes.append(key);
        return;
    }
    Download d;
    d.url = entry->url;
    d.decodes.append(key);
    Download &added = *m_downloads.insert(urlKey, std::move(d));
    // The latest ask: it goes first when there is room.
    if (canStartAnother())
        start(urlKey, added);
    else
        m_waitingDownloads.push_back(urlKey);
}

bool RemoteImageLoader::canStartAnother() const
{
    return m_runningDownloads < kMaxDownloads
        && (m_bytesInFlight == 0 || m_bytesInFlight + BodyLimit::kPictureBytes <= kBytesInFlightBudget);
}

void RemoteImageLoader::startWaitingDownloads()
{
    // The latest ask first: what is on show now, not what scrolled past.
    while (!m_waitingDownloads.empty() && canStartAnother()) {
        const QString urlKey = m_waitingDownloads.back();
        m_waitingDownloads.pop_back();
        const auto found = m_downloads.find(urlKey);
        if (found == m_downloads.end())
            continue;
        if (!isWanted(*found)) {
            // Everyone who asked left while it waited: it never starts.
            for (const QString &key : std::as_const(found->decodes))
                m_decodes.remove(key);
            m_downloads.erase(found);
            continue;
        }
        start(urlKey, *found);
    }
}

bool RemoteImageLoader::isWanted(const Download &download) const
{
    return std::any_of(download.decodes.cbegin(), download.decodes.cend(), [this](const QString &key) {
        const auto entry = m_decodes.constFind(key);
        return entry != m_decodes.constEnd() && isWanted(*entry);
    });
}

bool RemoteImageLoader::isWanted(const Decode &decode)
{
    return std::any_of(decode.waiters.cbegin(), decode.waiters.cend(),
                       [](const Waiter &w) { return !w.hasContext || w.context; });
}

void RemoteImageLoader::start(const QString &urlKey, Download &download)
{
    QNetworkRequest request(download.url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = network()->get(request);
    BodyLimit::watch(reply, BodyLimit::kPictureBytes);
    const int deadline = requestDeadlineMs ? requestDeadlineMs() : kDefaultDeadlineMs;
    RequestDeadline::arm(reply, deadline > 0 ? deadline : kDefaultDeadlineMs);
    watchRate(reply);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        // A redirect may not lead off the web (file:, data:, ...).
        if (WebAddress::isWeb(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // Until the answer says how long it is, it may be as long as allowed. A
    // length beside a chunked or compressed body says nothing of what the
    // body brings.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, urlKey, reply] {
        const auto found = m_downloads.find(urlKey);
        if (found == m_downloads.end() || found->reply != reply)
            return;
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (reply->hasRawHeader("Transfer-Encoding") || !(coding.isEmpty() || coding == "identity"))
            known = false;
        found->announced = known && length >= 0 ? qMin(length, BodyLimit::kPictureBytes) : BodyLimit::kPictureBytes;
        chargeFor(*found, qMax(found->announced, reply->bytesAvailable()));
        startWaitingDownloads();
    });
    connect(reply, &QIODevice::readyRead, this, [this, urlKey, reply] { arrived(urlKey, reply); });
    connect(reply, &QNetworkReply::finished, this, [this, urlKey, reply] { downloaded(urlKey, reply); });
    download.reply = reply;
    download.announced = BodyLimit::kPictureBytes;
    ++m_runningDownloads;
    chargeFor(download, BodyLimit::kPictureBytes);
}

void RemoteImageLoader::arrived(const QString &urlKey, QNetworkReply *reply)
{
    const auto found = m_downloads.find(urlKey);
    if (found == m_downloads.end() || found->reply != reply)
        return;
    // Everyone who asked has left (a carousel turned on): the slot goes to
    // pictures still wanted.
    if (!isWanted(*found)) {
        reply->setProperty(kUnwanted, true);
        reply->abort();
        return;
    }
    // What came in counts once it is more than was announced.
    const qint64 held = reply->bytesAvailable();
    if (held > found->charge)
        chargeFor(*found, held);
}

void RemoteImageLoader::watchRate(QNetworkReply *reply)
{
    const Floor floor = transferFloor;
    if (floor.bytesPerSecond <= 0 || floor.windowMs <= 0)
        return;
    const qint64 perWindow = qMax<qint64>(1, floor.bytesPerSecond * floor.windowMs / 1000);
    // Owned by the reply: it dies with it. Started by the first bytes; the
    // time before them is the transfer timeout's.
    // The window slides in steps of a quarter.
    constexpr int kSteps = 4;
    auto *timer = new QTimer(reply);
    timer->setInterval(qMax(1, floor.windowMs / kSteps));
    auto counts = std::make_shared<std::deque<qint64>>();
    connect(reply, &QIODevice::readyRead, timer, [timer, reply, counts] {
        if (!timer->isActive()) {
            counts->push_back(reply->bytesAvailable());
            timer->start();
        }
    });
    connect(timer, &QTimer::timeout, reply, [reply, counts, perWindow] {
        if (reply->isFinished())
            return;
        const qint64 now = reply->bytesAvailable();
        counts->push_back(now);
        if (counts->size() <= kSteps)
            return;
        const qint64 then = counts->front();
        counts->pop_front();
        if (now - then < perWindow) {
            reply->setProperty(kTooSlow, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
}

void RemoteImageLoader::chargeFor(Download &download, qint64 bytes)
{
    m_bytesInFlight += bytes - download.charge;
    download.charge = bytes;
}

void RemoteImageLoader::downloaded(const QString &urlKey, QNetworkReply *reply)
{
    reply->deleteLater();
    const auto found = m_downloads.find(urlKey);
    if (found == m_downloads.end() || found->reply != reply)
        return;
    const QStringList keys = found->decodes;
    const bool wanted = isWanted(*found);
    chargeFor(*found, 0);
    --m_runningDownloads;
    m_downloads.erase(found);
    // Handed on below before others start: their bytes count first.
    auto startOthers = qScopeGuard([this] { startWaitingDownloads(); });

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray bytes;
    if (reply->error() == QNetworkReply::NoError && !BodyLimit::exceeded(reply) && status >= 200 && status <= 299)
        bytes = reply->readAll();
    if (bytes.isEmpty()) {
        qCInfo(lcImages) << "no picture from" << reply->request().url().toDisplayString() << status
                         << reply->error() << (reply->property(kTooSlow).toBool() ? "(too slow)" : "");
        // Given up for want of askers is no failure of the address.
        if (!reply->property(kUnwanted).toBool())
            rememberFailure(urlKey, lastAskOf(keys));
        for (const QString &key : keys)
            fail(key);
        return;
    }
    // Sizes given up while the bytes came (a carousel resized meanwhile)
    // are not decoded beside one still wanted. The first decode that reads
    // the bytes as a picture keeps them on disk.
    bool store = true;
    for (const QString &key : keys) {
        const auto entry = m_decodes.constFind(key);
        if (wanted && entry != m_decodes.constEnd() && !isWanted(*entry)) {
            m_decodes.erase(entry);
            continue;
        }
        decodeBytes(key, bytes, store);
        store = false;
    }
}

void RemoteImageLoader::decodeBytes(const QString &key, const QByteArray &bytes, bool store)
{
    const auto entry = m_decodes.constFind(key);
    if (entry == m_decodes.constEnd())
        return;
    const QSize target = entry->pixelSize;
    const PictureFit::Mode mode = entry->mode;
    PictureDiskCache *cache = store ? disk() : nullptr;
    const QString urlKey = entry->urlKey;
    // Bytes waiting for a worker are bytes in flight too.
    const qint64 charge = bytes.size();
    m_bytesInFlight += charge;
    // Fetched before a later clear: not kept.
    const quint64 mark = cache ? cache->mark() : 0;
    m_pool->start([this, key, bytes, target, mode, cache, mark, urlKey, charge] {
        QImage image = decode(bytes, target, mode);
        if (!image.isNull() && cache)
            cache->store(urlKey, bytes, mark);
        QMetaObject::invokeMethod(
            this,
            [this, key, charge, image = std::move(image)]() mutable {
                m_bytesInFlight -= charge;
                decoded(key, std::move(image), false);
                startWaitingDownloads();
            },
            Qt::QueuedConnection);
    });
}

void RemoteImageLoader::decoded(const QString &key, QImage image, bool fromDisk)
{
    const auto entry = m_decodes.find(key);
    if (entry == m_decodes.end())
        return;
    if (image.isNull()) {
        if (fromDisk) {
            download(key);
            return;
        }
        rememberFailure(entry->urlKey, entry->lastAsked);
        fail(key);
        return;
    }
    const Decode done = std::move(*entry);
    m_decodes.erase(entry);
    // Below 1 when it came shrunk to be kept.
    const qreal shrunk = image.devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(done.pixelRatio * shrunk);
    remember(key, pixmap);
    m_recentFailures.remove(done.urlKey);
    deliver(done.waiters, pixmap);
}

void RemoteImageLoader::fail(const QString &key)
{
    const auto entry = m_decodes.find(key);
    if (entry == m_decodes.end())
        return;
    const QList<Waiter> waiters = entry->waiters;
    m_decodes.erase(entry);
    deliver(waiters, QPixmap());
}

void RemoteImageLoader::rememberFailure(const QString &urlKey, quint64 asked)
{
    if (m_recentFailures.size() >= kMaxFailures && !m_recentFailures.contains(urlKey)) {
        m_recentFailures.removeIf([](const auto &failure) { return failure.value().rest.hasExpired(); });
        // All still resting: the address asked for longest ago makes room.
        // Not the one failed longest ago: the latest asks start first and
        // so fail first, and they are what is on screen.
        if (m_recentFailures.size() >= kMaxFailures) {
            auto oldest = m_recentFailures.begin();
            for (auto it = m_recentFailures.begin(); it != m_recentFailures.end(); ++it) {
                if (it->lastAsked < oldest->lastAsked)
                    oldest = it;
            }
            // Asked before all of them: this one is not kept.
            if (asked < oldest->lastAsked)
                return;
            m_recentFailures.erase(oldest);
        }
    }
    m_recentFailures.insert(urlKey, Failure{QDeadlineTimer(kFailureRestMs), asked});
}

quint64 RemoteImageLoader::lastAskOf(const QStringList &decodeKeys) const
{
    quint64 latest = 0;
    for (const QString &key : decodeKeys) {
        const auto entry = m_decodes.constFind(key);
        if (entry != m_decodes.constEnd())
            latest = qMax(latest, entry->lastAsked);
    }
    return latest;
}

bool RemoteImageLoader::isResting(const QString &urlKey)
{
    const auto failure = m_recentFailures.find(urlKey);
    if (failure == m_recentFailures.end())
        return false;
    if (failure->rest.hasExpired()) {
        m_recentFailures.erase(failure);
        return false;
    }
    // Asked again while it rests: it is kept over those asked before.
    failure->lastAsked = ++m_asks;
    return true;
}

void RemoteImageLoader::remember(const QString &key, const QPixmap &pixmap)
{
    const int cost = costOf(pixmap);
    if (cost <= m_memory.maxCost())
        m_memory.insert(key, new QPixmap(pixmap), cost);
}

void RemoteImageLoader::deliver(const QList<Waiter> &waiters, const QPixmap &pixmap)
{
    for (const Waiter &waiter : waiters) {
        if (waiter.hasContext && !waiter.context)
            continue;
        if (waiter.notifyOnly && pixmap.isNull())
            continue;
        if (waiter.handler)
            waiter.handler(pixmap);
    }
}

void RemoteImageLoader::clearMemoryCache()
{
    m_memory.clear();
    m_recentFailures.clear();
}

void RemoteImageLoader::clearDiskCache()
{
    // The folder is swapped for an empty one at once; no worker is waited for.
    const QString cleared = disk()->clear();
    if (!cleared.isEmpty())
        m_pool->start([cleared] { QDir(cleared).removeRecursively(); });
}
