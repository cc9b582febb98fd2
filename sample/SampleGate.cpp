#include "SampleGate.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(lcGate, "kvt.sampleservice")

// After a refusal the connection is read and dropped this long, so that the
// answer reaches a client still sending instead of being lost to a reset.
constexpr int kLingerMs = 2000;

// What has come of the connection's current request.
struct Reading
{
    bool inBody = false;
    QByteArray head;      // the current head, never past its bound
    qsizetype lineStart = 0;
    qint64 bodyLeft = 0;
    // The bodies all connections hold, and this one's share: its last
    // body, which the HTTP server keeps until the next request comes or
    // the connection ends.
    std::shared_ptr<qint64> bodiesHeld;
    qint64 held = 0;

    void release()
    {
        *bodiesHeld -= held;
        held = 0;
    }
    ~Reading() { release(); }
};

struct Refusal
{
    int status;
    QByteArray reason;
    QByteArray why; // for the log
    QByteArray headers = {}; // further header lines, each with its CRLF
};

// The body length a whole head announces; a refusal for a wrong one, or
// for a transfer coding (bodies are taken by length only).
std::optional<Refusal> bodyLength(const QByteArray &head, qint64 *length)
{
    *length = 0;
    bool seen = false;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "transfer-encoding")
            return Refusal{411, "Length Required", "a body without a length"};
        if (name != "content-length")
            continue;
        bool digits = !value.isEmpty() && value.size() <= 18;
        for (const char c : value)
            digits = digits && c >= '0' && c <= '9';
        if (!digits || (seen && value.toLongLong() != *length))
            return Refusal{400, "Bad Request", "a wrong body length"};
        *length = value.toLongLong();
        seen = true;
    }
    return std::nullopt;
}

// Takes the bytes that came; a refusal when they break a bound. *whole
// becomes true when a request ended among them.
std::optional<Refusal> take(Reading &r, const SampleGate::Limits &limits, const QByteArray &bytes, bool *whole)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (r.inBody) {
            const qint64 n = qMin<qint64>(r.bodyLeft, bytes.size() - i);
            r.bodyLeft -= n;
            i += n;
            if (r.bodyLeft == 0) {
                r.inBody = false;
                *whole = true;
            }
            continue;
        }
        const char c = bytes.at(i++);
        r.head.append(c);
        const bool requestLine = r.lineStart == 0;
        if (requestLine && r.head.size() > limits.requestLineBytes)
            return Refusal{431, "Request Header Fields Too Large", "a request line past its bound"};
        if (r.head.size() > limits.headBytes)
            return Refusal{431, "Request Header Fields Too Large", "headers past their bound"};
        if (c != '\n')
            continue;
        if (!r.head.mid(r.lineStart).trimmed().isEmpty()) {
            r.lineStart = r.head.size();
            continue;
        }
        if (requestLine) {
            // Blank lines before a request line are skipped.
            r.head.clear();
            continue;
        }
        qint64 length = 0;
        if (std::optional<Refusal> wrong = bodyLength(r.head, &length))
            return wrong;
        if (length > limits.bodyBytes)
            return Refusal{413, "Payload Too Large", "a body past its bound"};
        // A new request: the HTTP server lets the last body go.
        r.release();
        if (length > 0) {
            const qint64 room = length <= limits.smallBodyBytes ? limits.bodiesBytes : limits.bodiesBytes / 4 * 3;
            if (*r.bodiesHeld + length > room)
                return Refusal{503, "Service Unavailable", "bodies past their total", "Retry-After: 1\r\n"};
            *r.bodiesHeld += length;
            r.held = length;
        }
        r.head.clear();
        r.lineStart = 0;
        r.bodyLeft = length;
        r.inBody = length > 0;
        *whole = *whole || !r.inBody;
    }
    return std::nullopt;
}

void refuse(QTcpSocket *socket, QTimer *idle, const Refusal &refusal)
{
    qCWarning(lcGate).noquote() << refusal.status << "for" << refusal.why << "from port" << socket->peerPort();
    // The HTTP server sees nothing more of this connection, and what it
    // holds of it is dropped.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (socket->isTransactionStarted())
        socket->commitTransaction();
    socket->readAll();
    delete idle;
    const QByteArray body = refusal.reason + '\n';
    socket->write("HTTP/1.1 " + QByteArray::number(refusal.status) + ' ' + refusal.reason
                  + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\n" + refusal.headers + "Connection: close\r\n\r\n" + body);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    QTimer::singleShot(kLingerMs, socket, [socket] { socket->abort(); });
}
} // namespace

SampleGate::SampleGate(const Limits &limits, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
    // Connections that come at once while the service is busy wait in
    // this queue; past it the system drops or resets them unanswered.
    setListenBacklogSize(1024);
}

void SampleGate::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // Started anew by each whole request and by each answer going out.
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_limits.idleMs);
    connect(idle, &QTimer::timeout, socket, [socket] {
        qCInfo(lcGate) << "closing an idle connection from port" << socket->peerPort();
        socket->abort();
    });
    connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
    idle->start();

    // Connected before the HTTP server's own reader (the socket is handed
    // over below), so this sees each read first and can stop a connection
    // before the server holds more of it.
    auto reading = std::make_shared<Reading>();
    reading->bodiesHeld = m_bodiesHeld;
    connect(socket, &QTcpSocket::readyRead, socket, [socket, idle, reading, limits = m_limits] {
        bool whole = false;
        const std::optional<Refusal> refused = take(*reading, limits, socket->peek(socket->bytesAvailable()), &whole);
        if (refused) {
            reading->release();
            refuse(socket, idle, *refused);
        } else if (whole) {
            idle->start();
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, [reading] { reading->release(); });
    addPendingConnection(socket);
}
