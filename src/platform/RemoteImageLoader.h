#pragma once

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// Pictures by address for image views and painted rows. Decoded pictures
// stay in memory (bounded by size), downloads stay on disk under the data
// directory, and one address is never downloaded twice at the same time:
// everyone who asks while it is on its way is served by the one request.
// Only http and https addresses are loaded.
class RemoteImageLoader : public QObject
{
    Q_OBJECT
public:
    // Gets the picture, or a null pixmap when it could not be had.
    using Handler = std::function<void(const QPixmap &pixmap)>;

    static RemoteImageLoader *shared();

    // Hands the picture at url to handler on the main thread: before this
    // returns when it is kept in memory or on disk (or the address is
    // refused), otherwise when the download ends. When a context is given
    // and destroyed first, the handler never runs.
    void load(const QString &url, QObject *context, Handler handler);

    // For painting code: the picture when it is in memory. Otherwise starts
    // loading it (once per address) and runs ready when it has arrived, at
    // most once per context and address while it is on its way; an address
    // that failed is not asked again for a while.
    QPixmap pixmapIfCached(const QString &url, QObject *context, std::function<void()> ready);

    // Shows the named placeholder on the label at once and the picture when
    // it arrives; a failure keeps the placeholder. A later call for the same
    // label wins over an earlier one still on its way. Pictures come at
    // their own size: a label usually wants setScaledContents(true).
    static void setImage(QLabel *label, const QString &url, const QString &placeholderName = QString());

    // Whether the address is one this loader fetches (absolute http/https).
    static bool isLoadable(const QUrl &url);

    // Forgets the decoded pictures (the disk copies stay).
    void clearMemoryCache();
    // Forgets the disk copies too.
    void clearDiskCache();
    int requestsInFlight() const { return int(m_pending.size()); }

private:
    struct Waiter
    {
        bool hasContext = false;
        QPointer<QObject> context;
        Handler handler;
        bool notifyOnly = false;
    };
    struct Pending
    {
        QPointer<QNetworkReply> reply;
        QList<Waiter> waiters;
    };

    explicit RemoteImageLoader(QObject *parent = nullptr);
    QNetworkAccessManager *network();
    QNetworkDiskCache *diskCache();
    static QString keyOf(const QUrl &url);
    // Memory, then disk; null when neither holds it.
    QPixmap kept(const QUrl &url, const QString &key);
    void download(const QUrl &url, const QString &key, Waiter waiter);
    void finished(const QString &key, QNetworkReply *reply);
    void remember(const QString &key, const QPixmap &pixmap);
    void storeOnDisk(const QUrl &url, const QByteArray &bytes);
    static void deliver(const QList<Waiter> &waiters, const QPixmap &pixmap);

    QNetworkAccessManager *m_network = nullptr;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCache<QString, QPixmap> m_memory;
    QHash<QString, Pending> m_pending;
    QHash<QString, QDeadlineTimer> m_recentFailures;
};
