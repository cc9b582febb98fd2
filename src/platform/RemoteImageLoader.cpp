#include "platform/RemoteImageLoader.h"

#include "platform/AppLifetime.h"
#include "platform/NamedImage.h"
#include "service/AppConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcImages, "kvt.images")

// Decoded pictures kept in memory, in KiB.
constexpr int kMemoryBudgetKiB = 48 * 1024;
constexpr qint64 kDiskBudgetBytes = 64LL * 1024 * 1024;
constexpr int kTransferTimeoutMs = 30000;
// Painted rows ask on every repaint; a failed address rests this long.
constexpr int kFailureRestMs = 30000;

const char *const kLabelUrlProperty = "kvtRemoteImageUrl";

int costOf(const QPixmap &pixmap)
{
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * qMax(1, pixmap.depth()) / 8;
    return int(qMax<qint64>(1, bytes / 1024));
}
} // namespace

RemoteImageLoader::RemoteImageLoader(QObject *parent)
    : QObject(parent)
{
    m_memory.setMaxCost(kMemoryBudgetKiB);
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

QNetworkAccessManager *RemoteImageLoader::network()
{
    // Made on first use: nothing of this runs before the first frame.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return m_network;
}

QNetworkDiskCache *RemoteImageLoader::diskCache()
{
    if (!m_diskCache) {
        m_diskCache = new QNetworkDiskCache(this);
        m_diskCache->setCacheDirectory(AppConfig::shared().dataDir() + QStringLiteral("/cache/images"));
        m_diskCache->setMaximumCacheSize(kDiskBudgetBytes);
    }
    return m_diskCache;
}

bool RemoteImageLoader::isLoadable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString RemoteImageLoader::keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

void RemoteImageLoader::load(const QString &urlText, QObject *context, Handler handler)
{
    Waiter waiter;
    waiter.hasContext = context != nullptr;
    waiter.context = context;
    waiter.handler = std::move(handler);

    const QUrl url(urlText);
    if (!isLoadable(url)) {
        deliver({waiter}, QPixmap());
        return;
    }
    const QString key = keyOf(url);
    const QPixmap pixmap = kept(url, key);
    if (!pixmap.isNull()) {
        deliver({waiter}, pixmap);
        return;
    }
    download(url, key, std::move(waiter));
}

QPixmap RemoteImageLoader::pixmapIfCached(const QString &urlText, QObject *context, std::function<void()> ready)
{
    const QUrl url(urlText);
    if (!isLoadable(url))
        return {};
    const QString key = keyOf(url);
    if (const QPixmap *hit = m_memory.object(key))
        return *hit;

    const auto failure = m_recentFailures.constFind(key);
    if (failure != m_recentFailures.constEnd()) {
        if (!failure->hasExpired())
            return {};
        m_recentFailures.erase(failure);
    }

    const auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        for (const Waiter &w : pending->waiters) {
            if (w.notifyOnly && w.hasContext == (context != nullptr) && w.context == context)
                return {};
        }
    }

    const QPixmap pixmap = kept(url, key);
    if (!pixmap.isNull())
        return pixmap;

    Waiter waiter;
    waiter.hasContext = context != nullptr;
    waiter.context = context;
    waiter.notifyOnly = true;
    waiter.handler = [ready = std::move(ready)](const QPixmap &) {
        if (ready)
            ready();
    };
    download(url, key, std::move(waiter));
    return {};
}

void RemoteImageLoader::setImage(QLabel *label, const QString &url, const QString &placeholderName)
{
    if (!label)
        return;
    label->setProperty(kLabelUrlProperty, url);
    label->setPixmap(placeholderName.isEmpty() ? QPixmap() : NamedImage::pixmap(placeholderName));
    shared()->load(url, label, [label, url](const QPixmap &pixmap) {
        // The label may have been given another address meanwhile.
        if (pixmap.isNull() || label->property(kLabelUrlProperty).toString() != url)
            return;
        label->setPixmap(pixmap);
    });
}

QPixmap RemoteImageLoader::kept(const QUrl &url, const QString &key)
{
    if (const QPixmap *hit = m_memory.object(key))
        return *hit;
    if (m_pending.contains(key))
        return {};

    std::unique_ptr<QIODevice> device(diskCache()->data(url));
    if (!device)
        return {};
    QImage image;
    image.loadFromData(device->readAll());
    device.reset();
    if (image.isNull()) {
        diskCache()->remove(url);
        return {};
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    remember(key, pixmap);
    return pixmap;
}

void RemoteImageLoader::download(const QUrl &url, const QString &key, Waiter waiter)
{
    const auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->waiters.append(std::move(waiter));
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = network()->get(request);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        // A redirect may not lead off the web (file:, data:, ...).
        if (isLoadable(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { finished(key, reply); });
    Pending entry;
    entry.reply = reply;
    entry.waiters.append(std::move(waiter));
    m_pending.insert(key, std::move(entry));
}

void RemoteImageLoader::finished(const QString &key, QNetworkReply *reply)
{
    reply->deleteLater();
    const auto pending = m_pending.find(key);
    if (pending == m_pending.end() || pending->reply != reply)
        return;
    const QList<Waiter> waiters = pending->waiters;
    m_pending.erase(pending);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QPixmap pixmap;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
        const QByteArray bytes = reply->readAll();
        QImage image;
        if (image.loadFromData(bytes) && !image.isNull()) {
            pixmap = QPixmap::fromImage(image);
            remember(key, pixmap);
            storeOnDisk(reply->request().url(), bytes);
        }
    }
    if (pixmap.isNull()) {
        qCInfo(lcImages) << "no picture from" << reply->request().url().toDisplayString() << status
                         << reply->error();
        m_recentFailures.insert(key, QDeadlineTimer(kFailureRestMs));
    } else {
        m_recentFailures.remove(key);
    }
    deliver(waiters, pixmap);
}

void RemoteImageLoader::remember(const QString &key, const QPixmap &pixmap)
{
    const int cost = costOf(pixmap);
    if (cost <= m_memory.maxCost())
        m_memory.insert(key, new QPixmap(pixmap), cost);
}

void RemoteImageLoader::storeOnDisk(const QUrl &url, const QByteArray &bytes)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    meta.setLastModified(QDateTime::currentDateTimeUtc());
    if (QIODevice *device = diskCache()->prepare(meta)) {
        device->write(bytes);
        diskCache()->insert(device);
    }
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
    diskCache()->clear();
}
