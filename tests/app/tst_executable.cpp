#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The app's executable holds the core itself and exports only what the web
// module takes from it; a symbol left out would only show when a member
// first opens a web page, so the binaries are read here.
namespace {

QString binary(const char *name)
{
    return QStringLiteral(KVT_BINARY_DIR "/") + QLatin1String(name);
}

QStringList run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Names of the dynamic symbols of a file: defined ones, or the undefined
// ones that must be found (weak references may stay unresolved).
QSet<QString> symbols(const QString &file, bool defined)
{
    const QStringList lines = run(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--format=posix"),
                                                         defined ? QStringLiteral("--defined-only")
                                                                 : QStringLiteral("--undefined-only"),
                                                         file});
    QSet<QString> names;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 2 || (!defined && fields.at(1) != QLatin1String("U")))
            continue;
        // Versioned names carry their version after '@'.
        names.insert(fields.at(0).section(QLatin1Char('@'), 0, 0));
    }
    return names;
}

QStringList neededLibraries(const QString &file)
{
    QStringList paths;
    static const QRegularExpression resolved(QStringLiteral("=>\\s+(\\S+)\\s+\\("));
    for (const QString &line : run(QStringLiteral("ldd"), {file})) {
        const auto match = resolved.match(line);
        if (match.hasMatch())
            paths << match.captured(1);
    }
    return paths;
}

} // namespace

class TestExecutable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsTheCoreItself()
    {
        const QStringList libraries = neededLibraries(binary("kvt-member"));
        QVERIFY2(!libraries.isEmpty(), "ldd could not read the app");
        for (const QString &library : libraries)
            QVERIFY2(!library.contains(QLatin1String("kvtcore")), qPrintable(library));
    }

    void webModuleFindsWhatItImports()
    {
        const QString module = binary("libkvtweb.so");
        const QSet<QString> wanted = symbols(module, false);
        QVERIFY2(!wanted.isEmpty(), "nm could not read the web module");
        // The module must not bring a core of its own.
        for (const QString &library : neededLibraries(module))
            QVERIFY2(!library.contains(QLatin1String("kvtcore")), qPrintable(library));

        QSet<QString> offered = symbols(binary("kvt-member"), true);
        QStringList libraries = neededLibraries(binary("kvt-member")) + neededLibraries(module);
        libraries.removeDuplicates();
        for (const QString &library : std::as_const(libraries))
            offered.unite(symbols(library, true));

        QStringList missing;
        for (const QString &name : wanted)
            if (!offered.contains(name))
                missing << name;
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
