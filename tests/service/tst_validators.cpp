/*
 * Data-driven Qt tests for the account validators and the MD5 helper. Each *_data slot builds a
 * table of inputs and expected results. QTest then runs every row of that table through the paired
 * slot, which fetches the row and compares the helper's answer with the expected value. Adding a
 * case therefore needs only one more newRow line. The tables cover edge cases such as surrounding
 * whitespace, non-ASCII digits and letters, leap days and an embedded zero character.
 */
#include "service/KVTBaseMethod.h"
#include "service/KVTMD5.h"

#include <QTest>

class TestValidators : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mobile_data();
    void mobile();
    void loginPasswordCharacters_data();
    void loginPasswordCharacters();
    void passwordStrength_data();
    void passwordStrength();
    void idCardNumber_data();
    void idCardNumber();
    void dateFromString_data();
    void dateFromString();
    void md5_data();
    void md5();
};

void TestValidators::mobile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Prefixes 13, 18 and 14 are expected to pass while 12 and 19 fail, and a number must be
    // exactly eleven characters long.
    QTest::newRow("138") << "13800138000" << true;
    QTest::newRow("189") << "18912345678" << true;
    QTest::newRow("147") << "14712345678" << true;
    QTest::newRow("128") << "12812345678" << false;
    QTest::newRow("199") << "19912345678" << false;
    QTest::newRow("ten digits") << "1380013800" << false;
    QTest::newRow("twelve digits") << "138001380001" << false;
    QTest::newRow("blank before") << " 13800138000" << false;
    QTest::newRow("blank after") << "13800138000 " << false;
    // A trailing line break must fail just as a trailing blank does, so the check may not tolerate
    // a line terminator at the end.
    QTest::newRow("line break after") << "13800138000\n" << false;
    QTest::newRow("letter") << "1380013800a" << false;
    // Only ASCII digits count: full-width and Arabic-Indic digits, although they are digits in
    // Unicode, are expected to be rejected.
    QTest::newRow("full-width digits") << QString::fromUtf8("１３８００１３８０００") << false;
    QTest::newRow("arabic-indic tail") << QString::fromUtf8("138٠٠١٣٨٠٠٠") << false;
    QTest::newRow("empty") << "" << false;
}

void TestValidators::mobile()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(KVTBaseMethod::isValidateMobile(text), valid);
}

void TestValidators::loginPasswordCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // An empty string passes this character check, so length is not judged here.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("letters and digits") << "abcXYZ019" << true;
    QTest::newRow("every allowed mark") << "~`@#$%^&*-_=+|?/()<>[]{}\",.;'!" << true;
    // The full-width colon passes while the ASCII colon fails, so any change to the allowed set
    // must keep this difference.
    QTest::newRow("full-width colon") << QString::fromUtf8("ab：cd") << true;
    QTest::newRow("ascii colon") << "ab:cd" << false;
    QTest::newRow("blank") << "ab cd" << false;
    QTest::newRow("backslash") << "ab\\cd" << false;
    QTest::newRow("accented letter") << QString::fromUtf8("abé") << false;
    QTest::newRow("chinese") << QString::fromUtf8("密码") << false;
    QTest::newRow("outside the basic plane") << QString::fromUtf8("ab😀") << false;
}

void TestValidators::loginPasswordCharacters()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(KVTBaseMethod::isValidateLoginPassword(text), valid);
}

void TestValidators::passwordStrength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("safe");
    // A password is safe with at least eight characters mixing two or more of letters, digits and
    // ASCII marks, and a single class fails.
    QTest::newRow("eight lower-case letters") << "abcdefgh" << false;
    QTest::newRow("eight digits") << "12345678" << false;
    QTest::newRow("eight marks") << "!!!!!!!!" << false;
    QTest::newRow("seven letters and a digit") << "abcdefg1" << true;
    QTest::newRow("letters, mark, digits") << "abc!1234" << true;
    QTest::newRow("eight digits and a mark") << "12345678!" << true;
    // Seven characters fail even when all three classes appear, so eight is a hard minimum.
    QTest::newRow("seven characters of three classes") << "ab!1cde" << false;
    // Blanks and non-ASCII characters do not count towards the mark class.
    QTest::newRow("blank is no mark") << "abcdefg " << false;
    QTest::newRow("chinese is no mark") << QString::fromUtf8("abcdefg密") << false;
    QTest::newRow("long") << "abcdefghijklmnopqrstuvwxyz0123456789" << true;
}

void TestValidators::passwordStrength()
{
    QFETCH(QString, text);
    QFETCH(bool, safe);
    QCOMPARE(KVTBaseMethod::isSafePassword(text), safe);
}

void TestValidators::idCardNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The last of eighteen characters is a check character that may be X in either case, and
    // changing only the last digit makes it fail.
    QTest::newRow("valid, check X") << "11010519491231002X" << true;
    QTest::newRow("valid, check x") << "11010519491231002x" << true;
    QTest::newRow("valid, digit check") << "440306199001010014" << true;
    QTest::newRow("wrong check character") << "440306199001010015" << false;
    // Surrounding whitespace, including a line break, is trimmed before checking, unlike in the
    // mobile check.
    QTest::newRow("trimmed") << " 11010519491231002X\n" << true;
    // Leap years follow a plain divisible-by-four rule, so 29 February 1900 passes, while the year
    // 1899 and region prefixes 10 and 92 fail.
    QTest::newRow("29 Feb 1900 (no century rule)") << "110105190002290017" << true;
    QTest::newRow("29 Feb 2000") << "110105200002290013" << true;
    QTest::newRow("29 Feb 2001") << "110105200102290010" << false;
    QTest::newRow("31 April") << "110105201604310012" << false;
    QTest::newRow("year 1899") << "110105189901010017" << false;
    QTest::newRow("region 10") << "100105198001010010" << false;
    QTest::newRow("region 92") << "920105198001010010" << false;
    QTest::newRow("seventeen characters") << "11010519491231002" << false;
    // The 15-digit form has a two-digit year and no check character, so every character must be a
    // digit. Under this form 48 counts as a leap year and 49 does not.
    QTest::newRow("15, valid") << "130503670401001" << true;
    QTest::newRow("15, 29 Feb of a leap year") << "130503480229001" << true;
    QTest::newRow("15, 29 Feb of another year") << "130503490229001" << false;
    QTest::newRow("15, letter at the end") << "13050367040100X" << false;
    QTest::newRow("empty") << "" << false;
}

void TestValidators::idCardNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(KVTBaseMethod::validateIDCardNumber(text), valid);
}

void TestValidators::dateFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("date and time") << "2016-05-01 09:30"
                                   << QDateTime(QDate(2016, 5, 1), QTime(9, 30), Qt::LocalTime);
    // An invalid QDateTime in the table marks a row where no value is expected, as with a date
    // without time, a time with seconds, or month 13.
    QTest::newRow("date only") << "2016-05-01" << QDateTime();
    QTest::newRow("with seconds") << "2016-05-01 09:30:00" << QDateTime();
    QTest::newRow("month 13") << "2016-13-01 09:30" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestValidators::dateFromString()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    const std::optional<QDateTime> parsed = KVTBaseMethod::dateFromString(text);
    QCOMPARE(parsed.has_value(), date.isValid());
    if (parsed) {
        QCOMPARE(*parsed, date);
        // QDateTime equality compares instants, so a UTC result for the same moment would pass the
        // compare above. This check insists on local time.
        QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
    }
}

void TestValidators::md5_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("utf-8") << QString::fromUtf8("密码123") << "d18902dd4cc8df459a9e769dc749888d";
    // fromLatin1 with an explicit length keeps the zero character and the letters after it inside
    // the QString, so the row tests how the helper treats an embedded zero.
    QTest::newRow("stops at a zero") << QString::fromLatin1("ab\0cd", 5) << "187ef4436122d1cc2f40dc2b92f0eba0";
}

void TestValidators::md5()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(KVTMD5::md5(text), digest);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestValidators)
#include "tst_validators.moc"
