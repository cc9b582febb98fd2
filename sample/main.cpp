// Sample service: serves the fixture files of this directory on 127.0.0.1,
// so the app shows real content without the real service.
#include "FakeService.h"
#include "SampleMall.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextStream>

namespace {
Q_LOGGING_CATEGORY(lcSample, "kvt.sampleservice")
}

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
    FakeService::setLogCategory(lcSample());
    FakeService service{quint16(port)};
    if (!service.isListening()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }

    // KVT_SAMPLE_VARIANT=name prefers <path>.name.json where one exists
    // (for instance "update" turns the update prompt on).
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QString variant = qEnvironmentVariable("KVT_SAMPLE_VARIANT");
    if (!variant.isEmpty() && !safeName.match(variant).hasMatch()) {
        QTextStream(stderr) << "ignoring KVT_SAMPLE_VARIANT: only letters, digits and _ are allowed\n";
        variant.clear();
    }

    // Read at request time, so edited fixtures show without a restart.
    auto fromFile = [fixtures, variant](const FakeService::Request &request) -> std::optional<FakeService::Answer> {
        if (!safeName.match(request.path).hasMatch())
            return std::nullopt;
        QFile file;
        if (!variant.isEmpty())
            file.setFileName(fixtures.filePath(request.path + QLatin1Char('.') + variant + QStringLiteral(".json")));
        if (variant.isEmpty() || !file.exists())
            file.setFileName(fixtures.filePath(request.path + QStringLiteral(".json")));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return FakeService::Answer::raw(file.readAll(), "application/json;charset=UTF-8");
    };

    // Answers that depend on the form, the in-memory address book and the
    // pictures (sample/images) and pages (sample/pages) the fixtures name.
    QDir sampleDir(fixtures);
    sampleDir.cdUp();
    SampleMall mall(fixtures, QDir(sampleDir.filePath(QStringLiteral("images"))),
                    QDir(sampleDir.filePath(QStringLiteral("pages"))), variant);
    // Fixtures name the default port; another --port gets its own address.
    const QByteArray fixtureOrigin = QByteArrayLiteral("http://127.0.0.1:8888");
    const QByteArray origin = QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8();
    service.setFallback([&mall, fromFile, fixtureOrigin, origin](const FakeService::Request &request) {
        qCInfo(lcSample).noquote() << request.method << request.path;
        std::optional<FakeService::Answer> answer = mall.answer(request);
        if (!answer)
            answer = fromFile(request);
        if (answer && origin != fixtureOrigin && !answer->contentType.startsWith("image/"))
            answer->body.replace(fixtureOrigin, origin);
        return answer;
    });

    QTextStream(stdout) << "sample service at " << service.baseUrl() << " serving " << fixtures.absolutePath()
                        << Qt::endl;
    return app.exec();
}
