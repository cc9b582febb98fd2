/*
 * Serves one canned reply per connection on the loopback interface, in the mode set by the latest
 * call of answerWith, trickle or holdOpenAfter. serve gathers a request's head and the body its
 * Content-Length announces, then answers once: the held bytes, a 200 whose body never finishes, or
 * the responder's reply (a 404 when there is none) followed by a close. Connections and every byte
 * read are counted across all modes.
 */
#include "RawHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

RawHttpServer::RawHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Listening without a port lets the system pick a free one, which port() reports.
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++m_connections;
            serve(socket);
        }
    });
}

RawHttpServer::~RawHttpServer() = default;

quint16 RawHttpServer::port() const
{
    return m_server->serverPort();
}

QString RawHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void RawHttpServer::answerWith(Responder responder)
{
    m_responder = std::move(responder);
    // Each mode setter clears the other two, so only the last one set is in force.
    m_held.clear();
    m_trickleMs = 0;
}

void RawHttpServer::trickle(int intervalMs)
{
    m_responder = {};
    m_held.clear();
    m_trickleMs = intervalMs;
}

void RawHttpServer::holdOpenAfter(const QByteArray &bytes)
{
    m_responder = {};
    m_held = bytes;
    m_trickleMs = 0;
}

QByteArray RawHttpServer::redirect(const QString &location, int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Redirect\r\nLocation: " + location.toUtf8()
        + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray RawHttpServer::json(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void RawHttpServer::serve(QTcpSocket *socket)
{
    // The socket deletes itself once the client disconnects, taking any trickle timer parented to
    // it along.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Shared between the socket's readyRead calls, each of which runs the lambda afresh: the bytes
    // so far and whether this connection was answered.
    auto received = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received, answered] {
        const QByteArray bytes = socket->readAll();
        // Counted before the answered check, so bytes that arrive after the answer still add to
        // bytesReceived.
        m_bytesReceived += bytes.size();
        if (*answered)
            return;
        received->append(bytes);
        // Answered once the head and the body it announces are in.
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = received->left(end);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // For example, a head ending at offset 100 with Content-Length 20 waits until 124 bytes
        // have arrived.
        if (received->size() < end + 4 + length)
            return;
        *answered = true;
        if (!m_held.isEmpty()) {
            socket->write(m_held);
            return;
        }
        if (m_trickleMs > 0) {
            // The announced 1000000 bytes are never reached: only "{" here, then one space per
            // tick, with no close.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n{");
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            timer->start(m_trickleMs);
            return;
        }
        // Without a responder every request gets a 404 with an empty body.
        socket->write(m_responder ? m_responder(head) : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        socket->disconnectFromHost();
    });
}
