// Includes point down: the platform knows no other folder, the request road
// and the device's records know no screen, and the shared screens know no
// feature. Upward calls go through hooks the app fills. A feature knows no
// app/ and meets another feature only at its front door.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
// The top folders of src/ each layer may include from. Folders not named
// here (app, web and the features) may include from anywhere below them.
const QHash<QString, QStringList> &allowedFolders()
{
    static const QHash<QString, QStringList> allowed{
        {QStringLiteral("platform"), {QStringLiteral("platform")}},
        {QStringLiteral("service"), {QStringLiteral("platform"), QStringLiteral("service")}},
        {QStringLiteral("ui"), {QStringLiteral("platform"), QStringLiteral("service"), QStringLiteral("ui")}},
    };
    return allowed;
}

// The feature folders, and what one may include of another: the login
// gate, the mall's facade and its product opener.
const QStringList &features()
{
    static const QStringList names{QStringLiteral("account"), QStringLiteral("content"), QStringLiteral("mall"),
                                   QStringLiteral("member")};
    return names;
}
const QStringList &frontDoors()
{
    static const QStringList doors{QStringLiteral("account/login/LoginGate.h"), QStringLiteral("mall/facade/"),
                                   QStringLiteral("mall/product/MallNavigation.h")};
    return doors;
}

// The path below src/ an include line names, or empty when it reaches into
// no src/ folder (system and Qt headers, same-folder names).
QString includedPath(const QString &line, const QStringList &srcFolders)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<](([A-Za-z0-9_]+)/[^\">]*)"));
    const QRegularExpressionMatch match = include.match(line);
    if (!match.hasMatch() || !srcFolders.contains(match.captured(2)))
        return QString();
    return match.captured(1);
}

// Whether a file of layer may include path (a path below src/).
bool mayInclude(const QString &layer, const QString &path)
{
    const QString folder = path.section(QLatin1Char('/'), 0, 0);
    if (allowedFolders().contains(layer))
        return allowedFolders().value(layer).contains(folder);
    if (!features().contains(layer) || folder == layer)
        return true;
    if (folder == QLatin1String("app"))
        return false;
    if (!features().contains(folder))
        return true;
    for (const QString &door : frontDoors()) {
        if (door.endsWith(QLatin1Char('/')) ? path.startsWith(door) : path == door)
            return true;
    }
    return false;
}

// "file:line: text" for every include of layer's file text that points up.
QStringList wrongIncludes(const QString &layer, const QString &fileName, const QString &text,
                          const QStringList &srcFolders)
{
    QStringList wrong;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString path = includedPath(lines.at(i), srcFolders);
        if (!path.isEmpty() && !mayInclude(layer, path))
            wrong << QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(lines.at(i).trimmed());
    }
    return wrong;
}

QString sourceDir()
{
    return QStringLiteral(KVT_SOURCE_DIR "/src");
}
} // namespace

class TestIncludes : public QObject
{
    Q_OBJECT

    QStringList m_srcFolders;

private Q_SLOTS:
    void initTestCase()
    {
        const QDir src(sourceDir());
        QVERIFY2(src.exists(), qPrintable(src.path()));
        m_srcFolders = src.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(m_srcFolders.contains(QStringLiteral("platform")));
    }

    // The rule itself, on lines written for the purpose.
    void rule_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("platform from platform") << "platform" << "#include \"platform/Screen.h\"" << false;
        QTest::newRow("platform from service") << "platform" << "#include \"service/AppConfig.h\"" << true;
        QTest::newRow("platform from app") << "platform" << "#include \"app/KVTNavigationController.h\"" << true;
        QTest::newRow("platform from ui") << "platform" << "#  include \"ui/STAlertView.h\"" << true;
        QTest::newRow("platform from a feature") << "platform" << "#include \"mall/product/MallNavigation.h\"" << true;
        QTest::newRow("platform, angle brackets") << "platform" << "#include <service/KVTUser.h>" << true;
        QTest::newRow("platform from Qt") << "platform" << "#include <QtCore/QString>" << false;
        QTest::newRow("service from platform") << "service" << "#include \"platform/AlertPanel.h\"" << false;
        QTest::newRow("service from app") << "service" << "#include \"app/AppDelegate.h\"" << true;
        QTest::newRow("service from a screen") << "service" << "#include \"account/login/KVTLoginController.h\"" << true;
        QTest::newRow("service from ui") << "service" << "#include \"ui/STAlertView.h\"" << true;
        QTest::newRow("ui from a feature") << "ui" << "#include \"mall/facade/KVTProductModel.h\"" << true;
        QTest::newRow("ui from app") << "ui" << "#include \"app/KVTNavigationController.h\"" << true;
        QTest::newRow("commented out") << "platform" << "// #include \"service/AppConfig.h\"" << false;
        QTest::newRow("feature from its own folder") << "mall" << "#include \"mall/home/KVTPointMarketController.h\""
                                                     << false;
        QTest::newRow("feature from ui") << "member" << "#include \"ui/LinkOpener.h\"" << false;
        QTest::newRow("feature from app") << "member" << "#include \"app/KVTTabBarController.h\"" << true;
        QTest::newRow("feature from the login gate") << "mall" << "#include \"account/login/LoginGate.h\"" << false;
        QTest::newRow("feature from the login screen") << "mall" << "#include \"account/login/KVTLoginController.h\""
                                                       << true;
        QTest::newRow("feature from the mall's facade") << "member" << "#include \"mall/facade/KVTModelView.h\""
                                                        << false;
        QTest::newRow("feature from the product opener") << "content"
                                                         << "#include \"mall/product/MallNavigation.h\"" << false;
        QTest::newRow("feature from the product page") << "member"
                                                       << "#include \"mall/product/KVTGoodsDetailsViewController.h\""
                                                       << true;
        QTest::newRow("feature from another's screen") << "mall" << "#include \"member/banner/KVTBannerCell.h\""
                                                       << true;
        QTest::newRow("app from a feature") << "app" << "#include \"member/banner/KVTBannerCell.h\"" << false;
    }
    void rule()
    {
        QFETCH(QString, layer);
        QFETCH(QString, line);
        QFETCH(bool, wrong);
        QCOMPARE(!wrongIncludes(layer, QStringLiteral("f.cpp"), line, m_srcFolders).isEmpty(), wrong);
    }

    // Every file of the tree.
    void tree_data()
    {
        QTest::addColumn<QString>("layer");
        for (const QString &layer : allowedFolders().keys() + features())
            QTest::newRow(qPrintable(layer)) << layer;
    }
    void tree()
    {
        QFETCH(QString, layer);
        const QDir src(sourceDir());
        QStringList wrong;
        int files = 0;
        QDirIterator it(src.filePath(layer), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            ++files;
            wrong << wrongIncludes(layer, src.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()),
                                   m_srcFolders);
        }
        QVERIFY2(files > 0, qPrintable(layer));
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("includes past the rules:\n") + wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_APPLESS_MAIN(TestIncludes)
#include "tst_includes.moc"
