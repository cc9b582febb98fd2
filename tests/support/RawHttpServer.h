#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A bare HTTP server on 127.0.0.1 for answers FakeService does not give: a
// redirect, or an answer that trickles in a byte at a time and never ends.
// It counts every connection and every byte that reaches it, so a test can
// tell that nothing at all was sent to it.
class RawHttpServer : public QObject
{
    Q_OBJECT
public:
    // The request's head (request line and headers); returns what is
    // written back whole, after which the connection is closed.
    using Responder = std::function<QByteArray(const QByteArray &head)>;

    explicit RawHttpServer(QObject *parent = nullptr);
    ~RawHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port><path>"
    QString url(const QString &path) const;

    void answerWith(Responder responder);
    // Every request gets a 200 head announcing a large JSON body, then one
    // byte of it every intervalMs, never all of it.
    void trickle(int intervalMs);

    // Every request gets these bytes (a head and the start of a body) and
    // then nothing more: the connection stays open until the client goes.
    void holdOpenAfter(const QByteArray &bytes);

    // "HTTP/1.1 <status> Redirect" to location, with no body.
    static QByteArray redirect(const QString &location, int status = 307);
    // A 200 answer carrying body as application/json.
    static QByteArray json(const QByteArray &body);

    int connections() const { return m_connections; }
    qint64 bytesReceived() const { return m_bytesReceived; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    Responder m_responder;
    QByteArray m_held;
    int m_trickleMs = 0;
    int m_connections = 0;
    qint64 m_bytesReceived = 0;
};
