// Sample service upload flood: CONNECTIONS clients each send a legal body of
// BODY_MIB MiB (a multipart avatar upload, the largest thing the app sends)
// to a kvt-sample-service of its own, all at once over loopback. Beside
// them, one client asks for the home page again and again. Prints the
// service's peak resident memory, what the uploads were answered and how
// long the home page waited at most.
//
// Usage: kvt-bench-sample-flood [CONNECTIONS=200] [BODY_MIB=8]
// The service is the kvt-sample-service beside this program; it is started
// for the run and stopped at its end. The run gives up after 180 s.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kRunMs = 180000;
const QByteArray kBoundary = "kvtbenchboundary";

// A value of /proc/<pid>/status in bytes ("VmRSS", "VmHWM"); -1 if unread.
qint64 statusBytes(qint64 pid, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The status code of the first answer line; 0 while none has come.
int statusOf(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf("\r\n");
    if (end < 0)
        return 0;
    return answer.left(end).split(' ').value(1).toInt();
}

// One upload: the head, then the body as the socket drains, until the
// service answers or closes.
struct Upload
{
    QTcpSocket socket;
    qint64 bodyLeft = 0;
    QByteArray answer;
    QString error; // why it ended without an answer
    bool done = false;
};

// Asks for the home page every 20 ms on a fresh connection, from its own
// thread so the uploads' work in this process does not delay it; keeps the
// waits in milliseconds.
class Prober
{
public:
    explicit Prober(quint16 port) : m_port(port) {}

    void run()
    {
        const QByteArray body = "phoneModel=2&userId=";
        const QByteArray request = "POST /kvtService/mobile/homePages HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        while (!m_stop.load()) {
            QElapsedTimer waited;
            waited.start();
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            int status = 0;
            if (socket.waitForConnected(30000)) {
                socket.write(request);
                QByteArray answer;
                while (status == 0 && socket.waitForReadyRead(30000)) {
                    answer += socket.readAll();
                    status = statusOf(answer);
                }
            }
            m_waitsMs.push_back(double(waited.elapsed()));
            if (status != 200)
                ++m_failed;
            QThread::msleep(20);
        }
    }

    void stop() { m_stop.store(true); }
    const std::vector<double> &waitsMs() const { return m_waitsMs; }
    int failed() const { return m_failed; }

private:
    quint16 m_port;
    std::atomic<bool> m_stop{false};
    std::vector<double> m_waitsMs;
    int m_failed = 0;
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int connections = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    const qint64 bodyBytes = (argc > 2 ? qMax(1, atoi(argv[2])) : 8) * qint64(1024 * 1024);

    // The service, alone in its process so that its memory is its own.
    QProcess service;
    service.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/kvt-sample-service"));
    service.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    service.setStandardErrorFile(QProcess::nullDevice());
    service.start();
    if (!service.waitForStarted(10000) || !service.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the sample service did not start (%s)\n", qPrintable(service.program()));
        return 1;
    }
    // "sample service at http://127.0.0.1:PORT/kvtService/mobile serving …"
    const QByteArray first = service.readLine();
    const QByteArray origin = first.split(' ').value(3);
    const quint16 port = quint16(origin.mid(origin.lastIndexOf(':') + 1).split('/').value(0).toUInt());
    if (port == 0) {
        std::fprintf(stderr, "no address in: %s\n", first.constData());
        service.kill();
        service.waitForFinished(5000);
        return 1;
    }
    const qint64 pid = service.processId();
    const qint64 idle = statusBytes(pid, "VmRSS");

    Prober prober(port);
    std::unique_ptr<QThread> probing(QThread::create([&prober] { prober.run(); }));
    probing->start();
    QThread::msleep(300); // a few waits before the flood, for comparison

    // The uploads: a multipart form whose file part is the filler.
    const QByteArray partHead = "--" + kBoundary
                                + "\r\nContent-Disposition: form-data; name=\"fieldName\"; filename=\"a.jpg\"\r\n"
                                  "Content-Type: image/jpeg\r\n\r\n";
    const QByteArray partEnd = "\r\n--" + kBoundary + "--\r\n";
    const qint64 filler = bodyBytes - partHead.size() - partEnd.size();
    const QByteArray head = "POST /kvtService/mobile/uploadimg HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: multipart/form-data; boundary=" + kBoundary
                            + "\r\nContent-Length: " + QByteArray::number(bodyBytes) + "\r\n\r\n" + partHead;
    static const QByteArray chunk(256 * 1024, 'x');
    std::vector<std::unique_ptr<Upload>> uploads;
    int open = connections;
    QElapsedTimer flood;
    flood.start();
    for (int i = 0; i < connections; ++i) {
        auto upload = std::make_unique<Upload>();
        Upload *u = upload.get();
        u->bodyLeft = filler;
        auto finish = [u, &open] {
            if (u->done)
                return;
            u->done = true;
            u->socket.abort();
            --open;
        };
        auto pump = [u, partEnd] {
            if (u->done || u->socket.state() != QAbstractSocket::ConnectedState)
                return;
            while (u->bodyLeft > 0 && u->socket.bytesToWrite() < 4 * chunk.size()) {
                const qint64 n = qMin<qint64>(chunk.size(), u->bodyLeft);
                u->socket.write(chunk.constData(), n);
                u->bodyLeft -= n;
                if (u->bodyLeft == 0)
                    u->socket.write(partEnd);
            }
        };
        QObject::connect(&u->socket, &QTcpSocket::connected, &u->socket, [u, head, pump] {
            u->socket.write(head);
            pump();
        });
        QObject::connect(&u->socket, &QTcpSocket::bytesWritten, &u->socket, pump);
        QObject::connect(&u->socket, &QTcpSocket::readyRead, &u->socket, [u, finish] {
            u->answer += u->socket.readAll();
            if (statusOf(u->answer) != 0)
                finish();
        });
        QObject::connect(&u->socket, &QTcpSocket::disconnected, &u->socket, finish);
        QObject::connect(&u->socket, &QTcpSocket::errorOccurred, &u->socket, [u, finish] {
            if (u->error.isEmpty())
                u->error = u->socket.errorString();
            finish();
        });
        u->socket.connectToHost(QHostAddress::LocalHost, port);
        uploads.push_back(std::move(upload));
    }

    // Until every upload is answered or gone, or the run's time is up.
    const QDeadlineTimer deadline(kRunMs);
    while (open > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 floodMs = flood.elapsed();
    QThread::msleep(300);
    prober.stop();
    probing->wait();
    const qint64 peak = statusBytes(pid, "VmHWM");
    service.terminate();
    if (!service.waitForFinished(5000)) {
        service.kill();
        service.waitForFinished(5000);
    }

    QMap<int, int> answered; // status (0: none) -> uploads
    QMap<QString, int> errors;
    for (const auto &u : uploads) {
        ++answered[statusOf(u->answer)];
        if (statusOf(u->answer) == 0)
            ++errors[u->error.isEmpty() ? QStringLiteral("closed") : u->error];
    }
    std::printf("%d uploads of %.0f MiB at once; the service idle at %.0f MB resident\n", connections, mb(bodyBytes),
                mb(idle));
    std::printf("peak resident of the service: %.0f MB\n", mb(peak));
    int retryAfter = 0;
    for (const auto &u : uploads)
        retryAfter += statusOf(u->answer) == 503 && u->answer.toLower().contains("\r\nretry-after:");
    for (auto it = answered.cbegin(); it != answered.cend(); ++it)
        std::printf("uploads answered %s: %d%s\n", it.key() ? qPrintable(QString::number(it.key())) : "nothing",
                    it.value(), it.key() == 503 ? qPrintable(QStringLiteral(" (%1 with Retry-After)").arg(retryAfter)) : "");
    for (auto it = errors.cbegin(); it != errors.cend(); ++it)
        std::printf("  without an answer: %s (%d)\n", qPrintable(it.key()), it.value());
    std::printf("flood over after %.1f s%s\n", floodMs / 1000.0, open > 0 ? " (gave up)" : "");
    const std::vector<double> &waits = prober.waitsMs();
    std::printf("home page beside it: %zu asked, %d not answered 200, median %.0f ms, 95%% %.0f ms, longest %.0f ms\n",
                waits.size(), prober.failed(), BenchSupport::median(waits), BenchSupport::percentile95(waits),
                waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()));
    return open > 0 ? 1 : 0;
}
