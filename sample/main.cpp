// Sample service: serves the fixture files of this directory on 127.0.0.1,
// so the app shows real content without the real service.
#include "FakeService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvt-sample-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Answers service paths with fixture JSON files."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8888)."),
                                        QStringLiteral("N"), QStringLiteral("8888"));
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        QTextStream(stderr) << "invalid port: " << parser.value(portOption) << "\n";
        return 2;
    }

    const QDir fixtures(QStringLiteral(KVT_SAMPLE_FIXTURES_DIR));
    FakeService service{quint16(port)};
    if (!service.isListening()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }

    // Read at request time, so edited fixtures show without a restart.
    service.setFallback([fixtures](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        static const QRegularExpression safePath(QStringLiteral("^[A-Za-z0-9_]+$"));
        QTextStream(stdout) << request.method << " " << request.path << Qt::endl;
        if (!safePath.match(request.path).hasMatch())
            return std::nullopt;
        QFile file(fixtures.filePath(request.path + QStringLiteral(".json")));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return FakeService::Answer::raw(file.readAll(), "application/json;charset=UTF-8");
    });

    QTextStream(stdout) << "sample service at " << service.baseUrl() << " serving " << fixtures.absolutePath()
                        << Qt::endl;
    return app.exec();
}
