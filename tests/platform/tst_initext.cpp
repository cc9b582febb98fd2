// The user defaults stay in the INI form QSettings reads and writes: files
// an earlier version wrote through it read the same, and what is written
// now reads the same through it.
#include "platform/IniText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Values = QMap<QString, QString>;
// Lets QTest carry a map of key to text as a data column.
Q_DECLARE_METATYPE(Values)

class TestIniText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row writes one key; the value rows use the key "version", and the later rows vary the
    // key itself.
    void sameAsTheSettingsClass_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString version = QStringLiteral("version");
        QTest::newRow("version") << version << QStringLiteral("1.0.0");
        QTest::newRow("empty text") << version << QStringLiteral("");
        QTest::newRow("blanks around") << version << QStringLiteral("  in blanks ");
        QTest::newRow("comma") << version << QStringLiteral("a, b");
        QTest::newRow("semicolon") << version << QStringLiteral("a;b");
        QTest::newRow("equals sign") << version << QStringLiteral("a=b");
        QTest::newRow("quotes") << version << QStringLiteral("say \"hi\"");
        QTest::newRow("backslashes") << version << QStringLiteral("a\\b\\");
        QTest::newRow("line breaks") << version << QStringLiteral("two\nlines\r\n");
        QTest::newRow("tab") << version << QStringLiteral("a\tb");
        // A control character followed by hex digits: a numeric escape for it must end before the
        // "f9" that follows, or the value reads back as something else.
        QTest::newRow("control then hex digit") << version << QStringLiteral("\x01" "f9");
        QTest::newRow("NUL then digit") << version << (QString(QChar(0)) + QStringLiteral("1"));
        // A leading @ is how QSettings marks typed values, so these texts must come back as plain
        // text and not as a marker or a typed value.
        QTest::newRow("at sign first") << version << QStringLiteral("@at");
        QTest::newRow("two at signs first") << version << QStringLiteral("@@twice");
        QTest::newRow("looks like none") << version << QStringLiteral("@Invalid()");
        QTest::newRow("looks like bytes") << version << QStringLiteral("@ByteArray(x)");
        QTest::newRow("Chinese") << version << QStringLiteral("会员一号");
        // A character outside the basic plane, held as a surrogate pair in QString.
        QTest::newRow("outside the basic plane") << version << QStringLiteral("star \U0001F31F");
        QTest::newRow("percent") << version << QStringLiteral("%41 100%");
        QTest::newRow("delete character") << version << QStringLiteral("a\x7f");
        // A slash in a key puts the key in a group, written as a section.
        QTest::newRow("key in a group") << QStringLiteral("gestureTries/3130303836") << QStringLiteral("4");
        QTest::newRow("key two groups down") << QStringLiteral("a/b/c") << QStringLiteral("v");
        // A real group named General, as opposed to the top-level section; the hand-written rows
        // below show it as [%General].
        QTest::newRow("group named general") << QStringLiteral("General/x") << QStringLiteral("v");
        QTest::newRow("key with blanks and signs") << QStringLiteral("a key=%;[x]") << QStringLiteral("v");
        QTest::newRow("Chinese key") << QStringLiteral("会员/键") << QStringLiteral("v");
    }

    // Each way round: QSettings writes, this reads; this writes, QSettings
    // reads.
    void sameAsTheSettingsClass()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
        {
            QSettings settings(theirs, QSettings::IniFormat);
            // A second key, so both the parse and the count after writing see more than the key
            // under test.
            settings.setValue(QStringLiteral("other"), QStringLiteral("1"));
            settings.setValue(key, value);
        }
        QFile written(theirs);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const Values parsed = IniText::parse(written.readAll());
        QCOMPARE(parsed, (Values{{QStringLiteral("other"), QStringLiteral("1")}, {key, value}}));
        // The empty-text row must parse to an empty string, not a null one.
        QVERIFY(!parsed.value(key).isNull());

        const QString ours = dir.filePath(QStringLiteral("ours.ini"));
        QFile file(ours);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The formatted bytes are written as they are, with no QSettings involved, and then read
        // by QSettings.
        file.write(IniText::format({{QStringLiteral("other"), QStringLiteral("1")}, {key, value}}));
        file.close();
        const QSettings settings(ours, QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.allKeys().size(), 2);
        // The value must read back as text; for example, "a, b" must not become a list.
        QCOMPARE(settings.value(key).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(settings.value(key).toString(), value);
        QCOMPARE(settings.value(QStringLiteral("other")).toString(), QStringLiteral("1"));
    }

    void handWrittenForms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Values>("values");
        const Values version{{QStringLiteral("version"), QStringLiteral("1.0.0")}};
        // No input gives no keys.
        QTest::newRow("nothing") << QByteArray() << Values();
        QTest::newRow("no section") << QByteArray("version=1.0.0") << version;
        // A byte-order mark, a comment line, CRLF ends, a blank line, spaces around the section
        // and around key and value, and a trailing comment; the lower-case [general] section still
        // gives the top-level key "version".
        QTest::newRow("comments, blanks and line ends")
            << QByteArray("\xef\xbb\xbf; a comment\r\n\r\n  [general]  \r\n version = 1.0.0 ; said so\r\n") << version;
        // A line with no equals sign is skipped, and the keys after it still count.
        QTest::newRow("a line that is no key") << QByteArray("[General]\njunk\nversion=1.0.0\n") << version;
        // A key given twice keeps its last value.
        QTest::newRow("the last of a key twice")
            << QByteArray("[General]\nversion=0.9\nversion=1.0.0\n") << version;
        // Inside quotes the blanks, the semicolon and a raw line break all stay part of the value.
        QTest::newRow("quoted blanks and a line break")
            << QByteArray("[General]\nversion=\" a;\nb \"\n")
            << Values{{QStringLiteral("version"), QStringLiteral(" a;\nb ")}};
        // A backslash at the end of a line continues the value on the next line.
        QTest::newRow("escaped line end") << QByteArray("[General]\nversion=1.0\\\n.0\n") << version;
        QTest::newRow("octal and hex escapes")
            << QByteArray("[General]\nversion=\\61\\x62\\u\n")
            << Values{{QStringLiteral("version"), QStringLiteral("1b")}};
        // [%General] is the group named General, %20 in a section name is a blank, a backslash in
        // a key splits it into groups, and %U4F1A gives the key 会.
        QTest::newRow("sections and escaped keys")
            << QByteArray("[%General]\nx=1\n[a%20b]\nc\\d=2\n%U4F1A=3\n")
            << Values{{QStringLiteral("General/x"), QStringLiteral("1")},
                      {QStringLiteral("a b/c/d"), QStringLiteral("2")},
                      {QStringLiteral("a b/会"), QStringLiteral("3")}};
        // What is not one text holds nothing, as QSettings reads it to text.
        QTest::newRow("none, lists and other types are no text")
            << QByteArray("[General]\nversion=1.0.0\na=@Invalid()\nb=x, y\nc=@Rect(0 0 1 1)\nd=@Variant(\\0)\n")
            << version;
        // @ByteArray and @String unwrap to their text, a doubled @ leaves one literal @, and a
        // quoted comma stays one text rather than a list.
        QTest::newRow("bytes and marked text")
            << QByteArray("[General]\na=@ByteArray(x)\nb=@String(y)\nc=@@z\nd=\"x, y\"\n")
            << Values{{QStringLiteral("a"), QStringLiteral("x")},
                      {QStringLiteral("b"), QStringLiteral("y")},
                      {QStringLiteral("c"), QStringLiteral("@z")},
                      {QStringLiteral("d"), QStringLiteral("x, y")}};
    }

    void handWrittenForms()
    {
        QFETCH(QByteArray, text);
        QFETCH(Values, values);
        // The whole map must match, so any extra or missing key fails the row.
        QCOMPARE(IniText::parse(text), values);
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_initext.moc"
