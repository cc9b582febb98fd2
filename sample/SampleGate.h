#pragma once

#include <QTcpServer>

// The sample service's listening socket, with the bounds of a real server.
// It reads each connection alongside the HTTP server and stops one whose
// request line or header block is past its bound (431) or whose body is
// (413, as soon as it is announced), and closes a connection that brings no
// whole request and is sent nothing for idleMs (an idle keep-alive
// connection, or one that trickles its request). Each is held alone: the
// service goes on answering the others.
class SampleGate : public QTcpServer
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 requestLineBytes = 8 * 1024;
        qint64 headBytes = 64 * 1024;
        // An avatar upload fits well within it.
        qint64 bodyBytes = 8 * 1024 * 1024;
        int idleMs = 30000;
    };

    explicit SampleGate(const Limits &limits, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;

private:
    Limits m_limits;
};
