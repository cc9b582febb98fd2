#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QHttpServer;
class QTcpServer;
class QLoggingCategory;
class QHttpServerResponder;

// A real HTTP service on 127.0.0.1 for tests and the sample service.
// Each service path has a queue of stubbed answers; every request is
// recorded with its decoded form. Answers with a delay are written from a
// timer, so the event loop keeps running while they wait.
class FakeService : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        QByteArray body;
        // Sent as the Content-Type header; empty sends no header at all.
        QByteArray contentType = "application/json";
        // One of the statuses QHttpServerResponder::StatusCode names.
        int status = 200;
        // Header lines sent besides Content-Type and Content-Length.
        QList<std::pair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        // When set, a body of this many bytes made as the client reads it
        // (never held whole here); its length is announced only if asked.
        qint64 streamedBytes = 0;
        bool announceLength = false;
        // Of a streamed body, the last tailBytes come one byte every
        // tailIntervalMs: an answer that trickles without ever going silent.
        qint64 tailBytes = 0;
        int tailIntervalMs = 0;

        // An envelope {"errorCode", "errorMessage", "data"} as application/json.
        static Answer envelope(const QJsonValue &data, qint64 errorCode = 0,
                               const QString &errorMessage = QString());
        static Answer json(const QJsonValue &document, int status = 200);
        static Answer raw(const QByteArray &body, const QByteArray &contentType, int status = 200);
        // The image as PNG bytes, "image/png".
        static Answer png(const QImage &image, int status = 200);
        // A plain picture of one colour.
        static Answer png(const QColor &color, QSize size = QSize(10, 10), int status = 200);
        static Answer streamed(qint64 bytes, const QByteArray &contentType, bool announceLength = false);
        Answer &after(int ms) { delayMs = ms; return *this; }
        Answer &slowTail(qint64 bytes, int intervalMs)
        {
            tailBytes = bytes;
            tailIntervalMs = intervalMs;
            return *this;
        }
    };

    struct Request
    {
        // The service path below the base ("login"), or the whole URL path
        // when the request was outside the base.
        QString path;
        // "GET", "POST", "HEAD", …; "OTHER" for a method HTTP does not name.
        QByteArray method;
        QByteArray contentType;
        QByteArray body;
        // The body decoded as an HTML form, in order.
        QList<std::pair<QString, QString>> form;
        QMap<QString, QString> formMap;

        bool has(const QString &key) const { return formMap.contains(key); }
        QString value(const QString &key) const { return formMap.value(key); }
        QStringList keys() const;
    };

    using Fallback = std::function<std::optional<Answer>(const Request &)>;

    // port 0 picks a free port. basePath is the path part of baseUrl().
    explicit FakeService(quint16 port = 0, const QString &basePath = QStringLiteral("/kvtService/mobile"),
                         QObject *parent = nullptr);
    // Serves on listener, which already listens (a program's own socket
    // with its own limits); it becomes this service's.
    explicit FakeService(QTcpServer *listener, const QString &basePath = QStringLiteral("/kvtService/mobile"),
                         QObject *parent = nullptr);
    ~FakeService() override;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port><basePath>"
    QString baseUrl() const;
    QString urlForPath(const QString &path) const { return baseUrl() + QLatin1Char('/') + path; }
    // Points the app's configuration (KVT_SERVICE_BASE) at this service.
    void useAsServiceBase() const;

    // Where every FakeService of the program logs: "kvt.fakeservice" unless
    // the program names its own (the sample service does). category must
    // live as long as the program.
    static void setLogCategory(const QLoggingCategory &category);

    void enqueue(const QString &path, const Answer &answer);
    void enqueueEnvelope(const QString &path, const QJsonValue &data, qint64 errorCode = 0);
    // Consulted when a path's queue is empty; without one such requests get 404.
    void setFallback(Fallback fallback) { m_fallback = std::move(fallback); }
    qsizetype pendingAnswers(const QString &path) const { return m_queues.value(path).size(); }

    // Keeps only the latest limit requests, bodies included (-1, the
    // default: every one). A long-running service keeps none it has no use
    // for; waitForRequest() needs them all.
    void setRecordLimit(qsizetype limit) { m_recordLimit = limit; }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &path) const;
    int requestCount(const QString &path) const;
    // The next request for path that no earlier call returned; waits up to
    // timeoutMs for it while running the event loop.
    std::optional<Request> waitForRequest(const QString &path, int timeoutMs = 5000);
    // Waits until every request the app has sent here so far is answered
    // and its handlers have run; false if some are still out after timeoutMs.
    // An answer held back (after()) counts as out until its time has come,
    // even when the app gave up on it: a late answer has then been sent.
    // Queued work runs first: a queued call may still send.
    bool waitForAnswers(int timeoutMs = kSettleMs);
    // Requests for path once waitForAnswers() has returned: how a check that
    // nothing went out counts, since a request the app has sent reaches
    // this service only a little later. -1 when some are still out.
    int requestCountOnceAnswered(const QString &path, int timeoutMs = kSettleMs);
    // Forgets stubs and recorded requests, once the requests the app has
    // already sent here are answered (up to kSettleMs), so that none of them
    // is taken for a request of what comes next.
    void reset();
    static constexpr int kSettleMs = 10000;

    // Standard application/x-www-form-urlencoded decoding ("+" is a blank).
    static QList<std::pair<QString, QString>> decodeForm(const QByteArray &body);

Q_SIGNALS:
    void requestReceived(const QString &path);

private:
    void serve();
    void respond(const Request &request, const Answer &answer, std::shared_ptr<QHttpServerResponder> responder);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QString m_basePath;
    QHash<QString, QList<Answer>> m_queues;
    QList<Request> m_requests;
    qsizetype m_recordLimit = -1;
    QHash<QString, int> m_seen;
    // Delayed answers whose time has not come yet.
    int m_held = 0;
    Fallback m_fallback;
};
