#pragma once

#include <QTcpServer>

#include <memory>

// The sample service's listening socket, with the bounds of a real server.
// It reads each connection alongside the HTTP server and stops one whose
// request line or header block is past its bound (431) or whose body is
// (413, as soon as it is announced), and closes a connection that brings no
// whole request and is sent nothing for idleMs (an idle keep-alive
// connection, or one that trickles its request). Each is held alone: the
// service goes on answering the others.
// Bodies are also bounded together: a body that would take the bodies held
// at once over every connection past bodiesBytes is answered 503 with
// Retry-After as soon as it is announced. Bodies past smallBodyBytes may
// fill only three quarters of it, so that the app's forms still pass
// beside a flood of uploads.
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
        // Of all connections together; see above.
        qint64 bodiesBytes = 64 * 1024 * 1024;
        // The app's forms are far below it.
        qint64 smallBodyBytes = 64 * 1024;
        int idleMs = 30000;
    };

    explicit SampleGate(const Limits &limits, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;

private:
    Limits m_limits;
    // The body bytes the connections hold now, shared with their readers
    // (which may outlive this object when the HTTP server goes).
    std::shared_ptr<qint64> m_bodiesHeld = std::make_shared<qint64>(0);
};
