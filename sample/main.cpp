// Sample service: serves the fixture files of this directory on 127.0.0.1,
// so the app shows real content without the real service.
#include "SampleService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvt-sample-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Answers service paths with fixture JSON files."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8888; 0 takes a free one)."),
                                        QStringLiteral("N"), QStringLiteral("8888"));
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        QTextStream(stderr) << "invalid port: " << parser.value(portOption) << "\n";
        return 2;
    }

    // KVT_SAMPLE_VARIANT=name prefers <path>.name.json where one exists
    // (for instance "update" turns the update prompt on).
    SampleService sample(quint16(port), qEnvironmentVariable("KVT_SAMPLE_VARIANT"));
    if (!sample.isListening()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // The first line names the address, the port taken included (run.sh reads it).
    QTextStream(stdout) << "sample service at " << sample.baseUrl() << " serving " << sample.fixtures().absolutePath()
                        << Qt::endl;
    return app.exec();
}
