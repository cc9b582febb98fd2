/*
 * Reads and writes QSettings-style INI text limited to string values. parse walks the bytes with
 * nextLine, which joins continued lines and finds the first unquoted '='. It decodes the key with
 * unescapedKey, splits and unescapes the value with unescapedValue, and keeps the value only when
 * textOf finds a single text; a later line for the same key replaces or removes the earlier
 * result. format groups keys by their first '/' into sections and writes each key and value with
 * appendEscapedKey and appendEscapedValue, the inverses of those decoders.
 */
#include "platform/IniText.h"

#include <QByteArrayView>
#include <optional>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a non-digit; callers test for >= 0.
    return -1;
}

int octValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// One line of the file: a line break inside quotes or after a backslash
// continues it, a ';' outside quotes ends it (the rest is a comment).
struct Line
{
    QByteArrayView text;
    qsizetype equals = -1; // the first '=' outside quotes, in text
};

std::optional<Line> nextLine(QByteArrayView data, qsizetype &at)
{
    // Each pass skips blank and comment lines until it finds a non-empty line or runs out of data.
    while (at < data.size()) {
        qsizetype start = at;
        while (start < data.size() && isBlank(data.at(start)))
            ++start;
        if (start < data.size() && data.at(start) == ';') {
            // A comment line.
            at = start;
            while (at < data.size() && data.at(at) != '\n' && data.at(at) != '\r')
                ++at;
            continue;
        }
        bool quoted = false;
        qsizetype equals = -1;
        qsizetype i = start;
        while (i < data.size()) {
            const char c = data.at(i);
            // The terminator is tested before advancing, so i stops on it and the line excludes
            // it.
            if ((c == '\n' || c == '\r' || c == ';') && !quoted)
                break;
            ++i;
            // Only the first unquoted '=' counts, so any later one belongs to the value; it is
            // stored relative to start to match the returned slice.
            if (c == '=' && !quoted && equals < 0) {
                equals = i - 1 - start;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && i < data.size()) {
                const char escaped = data.at(i++);
                // A line break escaped as a pair ("\r\n" or "\n\r").
                const char next = i < data.size() ? data.at(i) : '\0';
                if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                    ++i;
            }
        }
        at = i;
        // A ';' that ended the line starts a comment running to its end.
        while (at < data.size() && data.at(at) != '\n' && data.at(at) != '\r')
            ++at;
        // The line is empty only when blanks ran to the end of the data.
        if (i > start)
            return Line{data.sliced(start, i - start), equals};
    }
    return std::nullopt;
}

// A key or section name: '\' stands for '/', "%XX" and "%UXXXX" for the
// character of that code.
QString unescapedKey(QByteArrayView key)
{
    // Decoding as UTF-8 first makes the escapes apply to characters, not bytes.
    const QString decoded = QString::fromUtf8(key);
    QString result;
    result.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded.at(i);
        if (c == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        // A '%' at the very end stays literal.
        if (c != QLatin1Char('%') || i + 1 >= decoded.size()) {
            result += c;
            ++i;
            continue;
        }
        // %UXXXX takes four hex digits after the U, %XX two; too few digits or a non-hex one
        // leaves the '%' literal and decoding goes on at the next character. Example: "a%2Fb"
        // gives "a/b".
        const bool wide = decoded.at(i + 1) == QLatin1Char('U');
        const qsizetype first = i + 1 + (wide ? 1 : 0);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code =
            first + digits <= decoded.size() ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += c;
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

void chopBlanks(QString &text, qsizetype keep)
{
    // keep protects what came from escapes or after quotes, so only plainly typed trailing blanks
    // are chopped.
    while (text.size() > keep && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t'))))
        text.chop(1);
}

// A value as written: quotes, backslash escapes, and unquoted commas that
// make it a list. Blanks around the value (or around each item) go unless
// quoted or escaped.
QStringList unescapedValue(QByteArrayView value)
{
    QStringList items;
    QString current;
    bool quoted = false;
    bool currentQuoted = false;
    qsizetype keep = 0;
    qsizetype i = 0;
    // Besides skipping blanks, this records keep, the length that trailing-blank chopping may not
    // cut below.
    const auto skipBlanks = [&] {
        while (i < value.size() && (value.at(i) == ' ' || value.at(i) == '\t'))
            ++i;
        keep = current.size();
    };
    skipBlanks();
    while (i < value.size()) {
        const char c = value.at(i);
        if (c == '\\') {
            ++i;
            if (i >= value.size())
                break;
            const char e = value.at(i++);
            static const char plain[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'}, {'v', '\v'},  {'"', '"'},
                                            {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto &pair : plain) {
                if (e == pair[0]) {
                    current += QLatin1Char(pair[1]);
                    done = true;
                    break;
                }
            }
            // \x takes every hex digit that follows, with no limit, and keeps the low 16 bits; \x
            // with no digit after it adds nothing.
            if (!done && e == 'x') {
                if (i < value.size() && hexValue(value.at(i)) >= 0) {
                    ushort code = 0;
                    while (i < value.size() && hexValue(value.at(i)) >= 0)
                        code = ushort((code << 4) + hexValue(value.at(i++)));
                    current += QChar(code);
                }
            } else if (!done && octValue(e) >= 0) {
                // An octal escape starts with its own digit and likewise takes every octal digit
                // that follows, so \0 gives a null character.
                ushort code = ushort(octValue(e));
                while (i < value.size() && octValue(value.at(i)) >= 0)
                    code = ushort((code << 3) + octValue(value.at(i++)));
                current += QChar(code);
            } else if (!done && (e == '\n' || e == '\r')) {
                // An escaped line break, taken as a pair when CR and LF both appear, is a
                // continuation and adds nothing.
                if (i < value.size() && (value.at(i) == '\n' || value.at(i) == '\r') && value.at(i) != e)
                    ++i;
            }
            // Anything else after a backslash is dropped.
            keep = current.size();
        } else if (c == '"') {
            ++i;
            // Quotes only toggle quoting and never enter the value, and an item that has seen one
            // keeps its trailing blanks. After a closing quote the blanks are skipped, so "a" b
            // reads as ab.
            currentQuoted = true;
            quoted = !quoted;
            if (!quoted)
                skipBlanks();
        } else if (c == ',' && !quoted) {
            // Only items that were never quoted lose trailing blanks.
            if (!currentQuoted)
                chopBlanks(current, keep);
            items << current;
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks();
        } else {
            // Plain text runs to the next backslash, quote or comma and is decoded in one piece,
            // so multi-byte characters stay whole.
            qsizetype end = i + 1;
            while (end < value.size() && value.at(end) != '\\' && value.at(end) != '"' && value.at(end) != ',')
                ++end;
            current += QString::fromUtf8(value.sliced(i, end - i));
            i = end;
        }
    }
    if (!currentQuoted)
        chopBlanks(current, keep);
    // The last item is always appended: an empty value gives one empty item, and a trailing comma
    // gives an empty last item.
    items << current;
    return items;
}

// The text a single value stands for; none for the toolkit's other types.
std::optional<QString> textOf(const QString &value)
{
    // A key that is there holds a text, if an empty one.
    if (value.isEmpty())
        return QStringLiteral("");
    if (!value.startsWith(QLatin1Char('@')))
        return value;
    // "@@" is how appendEscapedValue protects a text that begins with '@'.
    if (value.startsWith(QLatin1String("@@")))
        return value.sliced(1);
    if (value.endsWith(QLatin1Char(')'))) {
        // "@String(" is 8 characters; the prefix and the closing ')' both go.
        if (value.startsWith(QLatin1String("@String(")))
            return value.sliced(8).chopped(1);
        // "@ByteArray(" is 11 characters; toLatin1 turns the characters back into bytes, which are
        // then read as UTF-8.
        if (value.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(value.sliced(11).chopped(1).toLatin1());
        // The other marked types are not text, so their key is dropped; an unknown '@' form stays
        // as written.
        for (const char *other : {"@Invalid(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("}) {
            if (value.startsWith(QLatin1String(other)))
                return std::nullopt;
        }
    }
    return value;
}

void appendEscapedKey(const QString &key, QByteArray &out)
{
    for (const QChar c : key) {
        const ushort code = c.unicode();
        // '/' becomes '\', the inverse of unescapedKey; other characters outside the plain set
        // take %XX up to 0xff and %UXXXX above it. Example: a space becomes %20.
        if (c == QLatin1Char('/'))
            out += '\\';
        else if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')
                 || code == '_' || code == '-' || code == '.')
            out += char(code);
        else if (code <= 0xff)
            out += '%' + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
    }
}

void appendEscapedValue(const QString &text, QByteArray &out)
{
    // A text the reader would take for another type is marked as text.
    QString value = text;
    // A text holding a null character is written in the @String(...) form, which textOf unwraps.
    if (value.contains(QChar::Null))
        value = QStringLiteral("@String(") + value + QLatin1Char(')');
    else if (value.startsWith(QLatin1Char('@')))
        value.prepend(QLatin1Char('@'));

    QByteArray escaped;
    QString plain;
    bool needsQuotes = false;
    // After a numeric escape a hex digit would be read as part of it.
    bool afterNumber = false;
    for (const QChar c : std::as_const(value)) {
        const ushort code = c.unicode();
        // Unquoted, ';' would start a comment and ',' would split a list.
        if (code == ';' || code == ',' || code == '=')
            needsQuotes = true;
        const bool hexDigit = code < 0x80 && hexValue(char(code)) >= 0;
        const char *named = nullptr;
        switch (code) {
        case '\a': named = "\\a"; break;
        case '\b': named = "\\b"; break;
        case '\f': named = "\\f"; break;
        case '\n': named = "\\n"; break;
        case '\r': named = "\\r"; break;
        case '\t': named = "\\t"; break;
        case '\v': named = "\\v"; break;
        case '"': named = "\\\""; break;
        case '\\': named = "\\\\"; break;
        default: break;
        }
        // Null, control characters without a named escape, and a hex digit right after a numeric
        // escape go out as numeric escapes. Example: U+0001 then 'A' writes \x1\x41, because a
        // plain A would extend the first escape.
        if ((afterNumber && hexDigit) || code == 0 || (code <= 0x1f && !named)) {
            escaped += plain.toUtf8();
            plain.clear();
            escaped += code == 0 ? QByteArray("\\0") : "\\x" + QByteArray::number(code, 16);
            afterNumber = true;
            continue;
        }
        afterNumber = false;
        if (named) {
            escaped += plain.toUtf8();
            plain.clear();
            escaped += named;
        } else {
            plain += c;
        }
    }
    escaped += plain.toUtf8();
    // Leading or trailing spaces are quoted, since the reader strips unquoted blanks.
    if (needsQuotes || escaped.startsWith(' ') || escaped.endsWith(' '))
        escaped = '"' + escaped + '"';
    out += escaped;
}

} // namespace

QMap<QString, QString> IniText::parse(const QByteArray &text)
{
    QByteArrayView data(text);
    // A UTF-8 byte-order mark is skipped.
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    QMap<QString, QString> values;
    QString section;
    qsizetype at = 0;
    while (const std::optional<Line> line = nextLine(data, at)) {
        if (line->text.startsWith('[')) {
            qsizetype close = line->text.indexOf(']');
            // A missing ']' takes the rest of the line as the name.
            if (close < 0)
                close = line->text.size();
            const QByteArrayView name = line->text.sliced(1, close - 1).trimmed();
            // [General] is the top level, so its keys get no prefix; [%General] is how format
            // writes a real group named general.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
            else
                section = unescapedKey(name) + QLatin1Char('/');
            continue;
        }
        // Lines with no '=' that are not sections are ignored.
        if (line->equals < 0)
            continue;
        const QString key = section + unescapedKey(line->text.first(line->equals).trimmed());
        const QStringList items = unescapedValue(line->text.sliced(line->equals + 1));
        // Only a single item can be text. A list or another type removes the key, so a later
        // unreadable line overrides an earlier good one.
        const std::optional<QString> value = items.size() == 1 ? textOf(items.first()) : std::nullopt;
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
    }
    return values;
}

QByteArray IniText::format(const QMap<QString, QString> &values)
{
    // Keys by section: the part before the first '/', none for "[General]".
    QMap<QString, QMap<QString, QString>> sections;
    for (auto [key, value] : values.asKeyValueRange()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        // Only the first '/' splits; the rest of a deeper key stays in the name and is written
        // with '\'.
        if (slash < 0)
            sections[QString()].insert(key, value);
        else
            sections[key.first(slash)].insert(key.sliced(slash + 1), value);
    }
    QByteArray out;
    for (auto [section, keys] : sections.asKeyValueRange()) {
        // A blank line separates sections.
        if (!out.isEmpty())
            out += '\n';
        QByteArray name;
        appendEscapedKey(section, name);
        // The empty section name sorts first, so [General] comes first; a group literally named
        // general gets the % form so parse does not take it for the top level.
        if (name.isEmpty())
            out += "[General]\n";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]\n";
        else
            out += '[' + name + "]\n";
        for (auto [key, value] : keys.asKeyValueRange()) {
            appendEscapedKey(key, out);
            out += '=';
            appendEscapedValue(value, out);
            out += '\n';
        }
    }
    return out;
}
