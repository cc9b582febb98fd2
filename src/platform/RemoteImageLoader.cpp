#include "platform/RemoteImageLoader.h"

#include "platform/AppLifetime.h"
#include "platform/BodyLimit.h"
#include "platform/DataDirectory.h"
#include "platform/NamedImage.h"
#include "platform/PictureDiskCache.h"
#include "platform/PictureFit.h"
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
#include <QtMath>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
Q_LOGGING_CATEGORY(lcImages, "kvt.images")

// Decoded pictures kept in memory, in KiB.
constexpr int kMemoryBudgetKiB = 48 * 1024;
constexpr qint64 kDiskBudgetBytes = 64LL * 1024 * 1024;
constexpr int kTransferTimeoutMs = 30000;
// Until the app says otherwise: the service requests' own default.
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

const char *const kLabelUrlProperty = "kvtRemoteImageUrl";

// A label that stretches its picture shows it in the proportions of the
// rectangle it draws it in, shaped again whenever that changes.
class LabelPicture : public QObject
{
public:
    static void show(QLabel *label, const QPixmap &pixmap)
    {
        if (!label->hasScaledContents()) {
            label->setPixmap(pixmap);
            return;
        }
        auto *self = label->findChild<LabelPicture *>(QString(), Qt::FindDirectChildrenOnly);
        if (!self)
            self = new LabelPicture(label);
        self->m_picture = pixmap;
        self->shape();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange)
            shape();
        return false;
    }

private:
    explicit LabelPicture(QLabel *label)
        : QObject(label)
        , m_label(label)
    {
        label->installEventFilter(this);
    }

    void shape()
    {
        // Shaped for where the label draws it: inside its margins.
        const int margin = m_label->margin();
        const QRect drawn = m_label->contentsRect().adjusted(margin, margin, -margin, -margin);
        m_label->setPixmap(PictureFit::shaped(m_picture, drawn.size(), PictureFit::Art));
    }

    QLabel *m_label;
    QPixmap m_picture;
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

// Runs on a worker: the picture in bytes, scaled while decoding so that it
// still covers target (never enlarged), in a format painting takes as is.
QImage decode(const QByteArray &bytes, const QSize &target)
{
    yieldToTheMainThread();
    {
        QMutexLocker lock(&g_probeLock);
        if (g_probe)
            g_probe();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!target.isEmpty()) {
        const QSize natural = reader.size();
        if (natural.isValid()) {
            const QSize scaled = natural.scaled(target, Qt::KeepAspectRatioByExpanding);
            if (scaled.width() < natural.width() && scaled.height() < natural.height())
                reader.setScaledSize(scaled);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    return image;
}
} // namespace

std::function<int()> RemoteImageLoader::requestDeadlineMs;

RemoteImageLoader::RemoteImageLoader(QObject *parent)
    : QObject(parent)
    , m_pool(new QThreadPool(this))
{
    m_memory.setMaxCost(kMemoryBudgetKiB);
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

QString decodeKeyOf(const QString &urlKey, const QSize &pixelSize)
{
    return urlKey + QStringLiteral("#%1x%2").arg(pixelSize.width()).arg(pixelSize.height());
}
} // namespace

void RemoteImageLoader::load(const QString &url, QObject *context, Handler handler)
{
    load(url, QSize(), context, std::move(handler));
}

void RemoteImageLoader::load(const QString &url, const QSize &drawnSize, QObject *context, Handler handler)
{
    Waiter waiter;
    waiter.hasContext = context != nullptr;
    waiter.context = context;
    waiter.handler = std::move(handler);
    request(url, drawnSize, std::move(waiter));
}

QPixmap RemoteImageLoader::pixmapIfCached(const QString &url, QObject *context, std::function<void()> ready)
{
    return pixmapIfCached(url, QSize(), context, std::move(ready));
}

QPixmap RemoteImageLoader::pixmapIfCached(const QString &urlText, const QSize &drawnSize, QObject *context,
                                          std::function<void()> ready)
{
    const QUrl url(urlText);
    if (!WebAddress::isWeb(url))
        return {};
    const QString urlKey = keyOf(url);
    const QString key = decodeKeyOf(urlKey, pixelSizeFor(drawnSize, screenRatio()));
    if (const QPixmap *hit = m_memory.object(key))
        return *hit;

    const auto failure = m_recentFailures.constFind(urlKey);
    if (failure != m_recentFailures.constEnd()) {
        if (!failure->hasExpired())
            return {};
        m_recentFailures.erase(failure);
    }

    const auto pending = m_decodes.constFind(key);
    if (pending != m_decodes.constEnd()) {
        for (const Waiter &w : pending->waiters) {
            if (w.notifyOnly && w.hasContext == (context != nullptr) && w.context == context)
                return {};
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
    request(urlText, drawnSize, std::move(waiter));
    return {};
}

void RemoteImageLoader::setImage(QLabel *label, const QString &url, const QString &placeholderName)
{
    if (!label)
        return;
    label->setProperty(kLabelUrlProperty, url);
    LabelPicture::show(label, placeholderName.isEmpty() ? QPixmap() : NamedImage::pixmap(placeholderName));
    shared()->load(url, label, [label, url](const QPixmap &pixmap) {
        // The label may have been given another address meanwhile.
        if (pixmap.isNull() || label->property(kLabelUrlProperty).toString() != url)
            return;
        LabelPicture::show(label, pixmap);
    });
}

void RemoteImageLoader::request(const QString &urlText, const QSize &drawnSize, Waiter waiter)
{
    const QUrl url(urlText);
    if (!WebAddress::isWeb(url)) {
        deliver({waiter}, QPixmap());
        return;
    }
    const QString urlKey = keyOf(url);
    const qreal ratio = screenRatio();
    const QSize pixelSize = pixelSizeFor(drawnSize, ratio);
    const QString key = decodeKeyOf(urlKey, pixelSize);
    if (const QPixmap *hit = m_memory.object(key)) {
        deliver({waiter}, *hit);
        return;
    }
    const auto pending = m_decodes.find(key);
    if (pending != m_decodes.end()) {
        pending->waiters.append(std::move(waiter));
        return;
    }
    Decode entry;
    entry.url = url;
    entry.urlKey = urlKey;
    entry.pixelSize = pixelSize;
    entry.pixelRatio = pixelSize.isEmpty() ? 1 : ratio;
    entry.waiters.append(std::move(waiter));
    m_decodes.insert(key, std::move(entry));

    // Already coming over the network: it serves this size too.
    const auto inFlight = m_downloads.find(urlKey);
    if (inFlight != m_downloads.end()) {
        inFlight->decodes.append(key);
        return;
    }
    readFromDisk(key);
}

void RemoteImageLoader::readFromDisk(const QString &key)
{
    const Decode &entry = m_decodes.value(key);
    PictureDiskCache *cache = disk();
    const QString urlKey = entry.urlKey;
    const QSize target = entry.pixelSize;
    m_pool->start([this, key, cache, urlKey, target] {
        QImage image;
        const QByteArray bytes = cache->read(urlKey, BodyLimit::kPictureBytes);
        if (!bytes.isEmpty()) {
            image = decode(bytes, target);
            if (image.isNull())
                cache->remove(urlKey); // unreadable: fetched again
        }
        QMetaObject::invokeMethod(
            this, [this, key, image = std::move(image)]() mutable { decoded(key, std::move(image), true); },
            Qt::QueuedConnection);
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
    if (m_waitingDownloads.empty() && canStartAnother())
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
    while (!m_waitingDownloads.empty() && canStartAnother()) {
        const QString urlKey = m_waitingDownloads.front();
        m_waitingDownloads.pop_front();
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
    for (const QString &key : download.decodes) {
        const auto entry = m_decodes.constFind(key);
        if (entry == m_decodes.constEnd())
            continue;
        for (const Waiter &w : entry->waiters) {
            if (!w.hasContext || w.context)
                return true;
        }
    }
    return false;
}

void RemoteImageLoader::start(const QString &urlKey, Download &download)
{
    QNetworkRequest request(download.url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = network()->get(request);
    BodyLimit::watch(reply, BodyLimit::kPictureBytes);
    RequestDeadline::arm(reply, requestDeadlineMs ? requestDeadlineMs() : kDefaultDeadlineMs);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        // A redirect may not lead off the web (file:, data:, ...).
        if (WebAddress::isWeb(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // Until the answer says how long it is, it may be as long as allowed.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, urlKey, reply] {
        const auto found = m_downloads.find(urlKey);
        if (found == m_downloads.end() || found->reply != reply)
            return;
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        chargeFor(*found, known && length >= 0 ? qMin(length, BodyLimit::kPictureBytes) : BodyLimit::kPictureBytes);
        startWaitingDownloads();
    });
    connect(reply, &QNetworkReply::finished, this, [this, urlKey, reply] { downloaded(urlKey, reply); });
    download.reply = reply;
    ++m_runningDownloads;
    chargeFor(download, BodyLimit::kPictureBytes);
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
                         << reply->error();
        rememberFailure(urlKey);
        for (const QString &key : keys)
            fail(key);
        return;
    }
    // The first decode that reads the bytes as a picture keeps them on disk.
    bool store = true;
    for (const QString &key : keys) {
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
    PictureDiskCache *cache = store ? disk() : nullptr;
    const QString urlKey = entry->urlKey;
    // Bytes waiting for a worker are bytes in flight too.
    const qint64 charge = bytes.size();
    m_bytesInFlight += charge;
    // Fetched before a later clear: not kept.
    const quint64 mark = cache ? cache->mark() : 0;
    m_pool->start([this, key, bytes, target, cache, mark, urlKey, charge] {
        QImage image = decode(bytes, target);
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
        rememberFailure(entry->urlKey);
        fail(key);
        return;
    }
    const Decode done = std::move(*entry);
    m_decodes.erase(entry);
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(done.pixelRatio);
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

void RemoteImageLoader::rememberFailure(const QString &urlKey)
{
    if (m_recentFailures.size() >= kMaxFailures && !m_recentFailures.contains(urlKey)) {
        m_recentFailures.removeIf([](const auto &failure) { return failure.value().hasExpired(); });
        // All still resting: the one closest to its end makes room.
        if (m_recentFailures.size() >= kMaxFailures) {
            auto soonest = m_recentFailures.begin();
            for (auto it = m_recentFailures.begin(); it != m_recentFailures.end(); ++it) {
                if (it->deadline() < soonest->deadline())
                    soonest = it;
            }
            m_recentFailures.erase(soonest);
        }
    }
    m_recentFailures.insert(urlKey, QDeadlineTimer(kFailureRestMs));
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
