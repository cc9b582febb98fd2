/*
 * Runs an HTTP server on 127.0.0.1. serve() installs a handler that takes every request: it strips
 * the base path, decodes the body as a form, records the request and takes the path's next queued
 * Answer, the fallback's answer or a 404. respond() writes that answer at once, later from a timer
 * counted in m_held, or in chunks through stream(). The waiting helpers and reset poll the
 * recorded requests, held answers and the app's unfinished replies while running the event loop.
 */
#include "FakeService.h"

#include <QBuffer>

#include "service/AppConfig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcFake, "kvt.fakeservice")

const QLoggingCategory *&programCategory()
{
    static const QLoggingCategory *category = nullptr;
    return category;
}

// The program's own category when it named one.
const QLoggingCategory &lcService()
{
    return programCategory() ? *programCategory() : lcFake();
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Requests of this process to port that have not been answered yet. The
// app's network managers live under the application object.
int requestsOnTheirWay(quint16 port)
{
    int count = 0;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // findChildren searches the whole object tree under the application and matches running
        // replies by their URL's port.
        const auto replies = app->findChildren<QNetworkReply *>();
        for (const QNetworkReply *reply : replies)
            count += reply->isRunning() && reply->url().port() == port ? 1 : 0;
    }
    return count;
}

QString decodeComponent(QByteArray bytes)
{
    // '+' becomes a blank before percent-decoding, so an encoded %2B still yields '+'; a '%'
    // without two hex digits stays as it is, so "a%zz+b" gives "a%zz b".
    bytes.replace('+', ' ');
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '%' && i + 2 < bytes.size()) {
            const int hi = hexValue(bytes.at(i + 1));
            const int lo = hexValue(bytes.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}
} // namespace

FakeService::Answer FakeService::Answer::envelope(const QJsonValue &data, qint64 errorCode,
                                                  const QString &errorMessage)
{
    QJsonObject object{{QStringLiteral("errorCode"), errorCode}, {QStringLiteral("data"), data}};
    if (!errorMessage.isNull())
        object.insert(QStringLiteral("errorMessage"), errorMessage);
    return json(object);
}

FakeService::Answer FakeService::Answer::json(const QJsonValue &document, int status)
{
    QByteArray body;
    // Any value that is not an object or an array (a string, number or null) gives an empty body,
    // still labelled as JSON.
    if (document.isObject())
        body = QJsonDocument(document.toObject()).toJson(QJsonDocument::Compact);
    else if (document.isArray())
        body = QJsonDocument(document.toArray()).toJson(QJsonDocument::Compact);
    return raw(body, "application/json", status);
}

FakeService::Answer FakeService::Answer::png(const QImage &image, int status)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return raw(bytes, "image/png", status);
}

FakeService::Answer FakeService::Answer::png(const QColor &color, QSize size, int status)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return png(image, status);
}

FakeService::Answer FakeService::Answer::raw(const QByteArray &body, const QByteArray &contentType, int status)
{
    Answer answer;
    answer.body = body;
    answer.contentType = contentType;
    answer.status = status;
    return answer;
}

QStringList FakeService::Request::keys() const
{
    QStringList out;
    // Keeps form order and repeated names, whereas formMap holds only the last value of each name.
    for (const auto &pair : form)
        out << pair.first;
    return out;
}

FakeService::FakeService(quint16 port, const QString &basePath, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_basePath(basePath)
{
    // The handler is installed before the server listens or binds; a failed listen leaves m_port
    // at 0 and isListening() false.
    serve();
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    if (m_port == 0)
        qCWarning(lcService) << "cannot listen on 127.0.0.1 port" << port;
}

FakeService::FakeService(QTcpServer *listener, const QString &basePath, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_basePath(basePath)
{
    serve();
    if (listener && listener->isListening()) {
        // Once reparented under m_server, the listener is destroyed with the service; a null or
        // non-listening one is deleted at once, so the caller gives it up either way.
        listener->setParent(m_server.get());
        m_server->bind(listener);
        m_port = listener->serverPort();
    } else {
        delete listener;
        qCWarning(lcService) << "cannot listen on 127.0.0.1";
    }
}

void FakeService::serve()
{
    // Trailing slashes are trimmed so the prefix has exactly one: with base "/kvtService/mobile/",
    // a request to "/kvtService/mobile/login" is recorded as "login".
    while (m_basePath.endsWith(QLatin1Char('/')))
        m_basePath.chop(1);

    m_server->setMissingHandler([this](const QHttpServerRequest &req, QHttpServerResponder &&responder) {
        Request request;
        const QString urlPath = req.url().path();
        const QString prefix = m_basePath + QLatin1Char('/');
        request.path = urlPath.startsWith(prefix) ? urlPath.mid(prefix.size()) : urlPath;
        switch (req.method()) {
        case QHttpServerRequest::Method::Post: request.method = "POST"; break;
        case QHttpServerRequest::Method::Get: request.method = "GET"; break;
        case QHttpServerRequest::Method::Head: request.method = "HEAD"; break;
        case QHttpServerRequest::Method::Put: request.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: request.method = "DELETE"; break;
        case QHttpServerRequest::Method::Options: request.method = "OPTIONS"; break;
        case QHttpServerRequest::Method::Patch: request.method = "PATCH"; break;
        case QHttpServerRequest::Method::Connect: request.method = "CONNECT"; break;
        case QHttpServerRequest::Method::Trace: request.method = "TRACE"; break;
        default: request.method = "OTHER"; break;
        }
        request.contentType = req.value("content-type");
        request.body = req.body();
        // The body is decoded as a form whatever its content type, so a JSON body gets a form too.
        request.form = decodeForm(request.body);
        for (const auto &pair : request.form)
            request.formMap.insert(pair.first, pair.second);
        // A limit of 0 records nothing and -1 records everything; a positive limit drops the
        // oldest, so with 3 a fourth request pushes out the first.
        if (m_recordLimit != 0)
            m_requests.append(request);
        if (m_recordLimit > 0 && m_requests.size() > m_recordLimit)
            m_requests.remove(0, m_requests.size() - m_recordLimit);

        std::optional<Answer> answer;
        // operator[] leaves an empty queue for every path requested; a queued answer beats the
        // fallback, and a fallback returning nullopt falls through to the 404.
        QList<Answer> &queue = m_queues[request.path];
        if (!queue.isEmpty())
            answer = queue.takeFirst();
        else if (m_fallback)
            answer = m_fallback(request);
        if (!answer) {
            qCWarning(lcService) << "no answer for" << request.path;
            answer = Answer::raw("no answer for this path\n", "text/plain", 404);
        }
        // The responder moves into a shared pointer so a delayed or streamed write can still use
        // it after this handler returns.
        respond(request, *answer, std::make_shared<QHttpServerResponder>(std::move(responder)));
        Q_EMIT requestReceived(request.path);
    });
}

FakeService::~FakeService() = default;

FakeService::Answer FakeService::Answer::streamed(qint64 bytes, const QByteArray &contentType, bool announceLength)
{
    Answer a;
    a.contentType = contentType;
    a.streamedBytes = bytes;
    a.announceLength = announceLength;
    return a;
}

namespace {
// Writes the head by hand and the body in chunks as the socket drains, so
// a huge answer costs this process one chunk at a time.
void stream(const FakeService::Answer &answer, std::shared_ptr<QHttpServerResponder> responder)
{
    QTcpSocket *socket = responder->socket();
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType + "\r\n";
    if (answer.announceLength)
        head += "Content-Length: " + QByteArray::number(answer.streamedBytes) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    auto sent = std::make_shared<qint64>(0);
    const qint64 total = answer.streamedBytes;
    // Bytes sent before the tail, clamped: a total of 1000 with tailBytes 10 gives 990, and a tail
    // longer than the body makes it 0.
    const qint64 fast = total - qBound<qint64>(0, answer.tailBytes, total);
    auto pump = [socket, sent, total, fast, responder] {
        static const QByteArray chunk(64 * 1024, ' ');
        // At most about four 64 KiB chunks wait in the socket; each bytesWritten signal calls pump
        // again to top them up.
        while (*sent < fast && socket->bytesToWrite() < 4 * chunk.size()) {
            const qint64 n = qMin<qint64>(chunk.size(), fast - *sent);
            socket->write(chunk.constData(), n);
            *sent += n;
        }
        // Closes only once the tail too is sent and flushed; the drip's last byte raises
        // bytesWritten, which brings control back here.
        if (*sent >= total && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    if (fast < total) {
        // The tail, a byte at a time, once the rest is out.
        auto *drip = new QTimer(socket);
        // The timer is parented to the socket. It writes one byte a tick, only after the fast part
        // is out and the buffer is empty, and stops at total.
        QObject::connect(drip, &QTimer::timeout, socket, [socket, sent, fast, total, drip] {
            if (*sent < fast || socket->bytesToWrite() > 0)
                return;
            socket->write(" ", 1);
            if (++*sent >= total)
                drip->stop();
        });
        drip->start(answer.tailIntervalMs);
    }
    pump();
}
} // namespace

void FakeService::respond(const Request &request, const Answer &answer,
                          std::shared_ptr<QHttpServerResponder> responder)
{
    Q_UNUSED(request);
    // Streamed answers return before the delay is checked, so after() has no effect on them.
    if (answer.streamedBytes > 0) {
        stream(answer, responder);
        return;
    }
    // The lambda copies the answer; the QPointer notices a socket deleted while the answer waited.
    auto write = [answer, responder, socket = QPointer<QTcpSocket>(responder->socket())] {
        // The client may have given up (timeout) and closed the connection.
        if (!socket || !socket->isOpen())
            return;
        const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
        // With extra headers, the status line, headers, Content-Length and body go out piece by
        // piece; otherwise one write sends them, with no Content-Type when contentType is empty.
        if (!answer.headers.isEmpty()) {
            responder->writeStatusLine(status);
            if (!answer.contentType.isEmpty())
                responder->writeHeader("Content-Type", answer.contentType);
            for (const auto &[name, value] : answer.headers)
                responder->writeHeader(name, value);
            responder->writeHeader("Content-Length", QByteArray::number(answer.body.size()));
            responder->writeBody(answer.body);
        } else if (answer.contentType.isEmpty())
            responder->write(answer.body, QHttpServerResponder::HeaderList{}, status);
        else
            responder->write(answer.body, answer.contentType, status);
    };
    // m_held counts the answer as out until its timer fires, which keeps waitForAnswers() waiting;
    // the timer is tied to this service and never fires after the service is gone.
    if (answer.delayMs > 0) {
        ++m_held;
        QTimer::singleShot(answer.delayMs, this, [this, write] {
            --m_held;
            write();
        });
    } else
        write();
}

QString FakeService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(m_basePath);
}

void FakeService::setLogCategory(const QLoggingCategory &category)
{
    programCategory() = &category;
}

void FakeService::useAsServiceBase() const
{
    qputenv("KVT_SERVICE_BASE", baseUrl().toUtf8());
    AppConfig::reload();
}

void FakeService::enqueue(const QString &path, const Answer &answer)
{
    // Answers for a path go out first in, first out; path is given as in Request::path, below the
    // base and without a leading slash.
    m_queues[path].append(answer);
}

void FakeService::enqueueEnvelope(const QString &path, const QJsonValue &data, qint64 errorCode)
{
    enqueue(path, Answer::envelope(data, errorCode));
}

QList<FakeService::Request> FakeService::requestsFor(const QString &path) const
{
    QList<Request> out;
    for (const Request &request : m_requests) {
        if (request.path == path)
            out << request;
    }
    return out;
}

int FakeService::requestCount(const QString &path) const
{
    int count = 0;
    for (const Request &request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

std::optional<FakeService::Request> FakeService::waitForRequest(const QString &path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // m_seen counts the requests already returned per path: with two recorded for "login", calls
    // return the first, then the second, and a third call waits.
    const int seen = m_seen.value(path);
    while (requestCount(path) <= seen) {
        if (deadline.hasExpired())
            return std::nullopt;
        QTest::qWait(5);
    }
    m_seen[path] = seen + 1;
    return requestsFor(path).at(seen);
}

bool FakeService::waitForAnswers(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // A service that is not listening can receive nothing, so it counts as quiet at once.
    auto quiet = [this] { return m_port == 0 || (m_held == 0 && requestsOnTheirWay(m_port) == 0); };
    for (;;) {
        // Queued calls, and what the handlers of the last answers queued,
        // may still send.
        for (int i = 0; i < 3; ++i) {
            // Three rounds of deferred deletes and posted events let chains of queued calls a few
            // steps deep send their requests before anything is counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        if (quiet())
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
}

int FakeService::requestCountOnceAnswered(const QString &path, int timeoutMs)
{
    return waitForAnswers(timeoutMs) ? requestCount(path) : -1;
}

void FakeService::reset()
{
    // A request an earlier case's screens sent (a screen's requests go on
    // after it has gone; only its handlers die) could otherwise reach the
    // service after this point: it would be recorded for the next case and
    // take an answer stubbed for that case's screen. Let it be answered now.
    waitForAnswers();
    // Clears even when the wait timed out. The fallback and record limit stay, and the cleared
    // m_seen makes waitForRequest start from the first new request.
    m_queues.clear();
    m_requests.clear();
    m_seen.clear();
}

QList<std::pair<QString, QString>> FakeService::decodeForm(const QByteArray &body)
{
    QList<std::pair<QString, QString>> out;
    // Pairs split on the raw '&' and the first '=' before decoding, so %26 and %3D never split;
    // empty pairs are skipped, and "a=b=c" gives the value "b=c".
    for (const QByteArray &sequence : body.split('&')) {
        if (sequence.isEmpty())
            continue;
        const qsizetype eq = sequence.indexOf('=');
        const QByteArray name = eq < 0 ? sequence : sequence.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : sequence.mid(eq + 1);
        out.append({decodeComponent(name), decodeComponent(value)});
    }
    return out;
}
