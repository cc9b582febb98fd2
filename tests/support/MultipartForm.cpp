/*
 * Takes a multipart/form-data body apart for the fake and sample services. boundaryOf reads the
 * boundary from the content type, decode walks the body from delimiter to delimiter, and
 * quotedParam pulls the name and filename out of each part's Content-Disposition. Any break in the
 * expected layout makes decode return an empty list, never some of the parts.
 */
#include "MultipartForm.h"

#include <QRegularExpression>

namespace {
QByteArray boundaryOf(const QByteArray &contentType)
{
    // Only form-data yields a boundary; any other multipart type gives an empty one, and decode
    // returns nothing.
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    for (const QByteArray &param : contentType.split(';')) {
        const QByteArray p = param.trimmed();
        if (p.toLower().startsWith("boundary=")) {
            // 9 is the length of "boundary=". Quotes are removed only when both ends have one, so
            // boundary="ab" yields ab.
            QByteArray b = p.mid(9);
            if (b.size() >= 2 && b.startsWith('"') && b.endsWith('"'))
                b = b.mid(1, b.size() - 2);
            return b;
        }
    }
    return {};
}

QString quotedParam(const QByteArray &header, const char *name)
{
    // Only quoted values match. The (?:^|;) anchor keeps "name" from matching inside "filename",
    // where it follows "file" rather than the start or a semicolon.
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    const auto m = re.match(QString::fromUtf8(header));
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

QList<MultipartForm::Part> MultipartForm::decode(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<Part> parts;
    // Anything before the first delimiter (a preamble) is skipped.
    qsizetype at = body.indexOf(delimiter);
    if (at < 0)
        return {};
    while (true) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break; // closing delimiter
        // Every delimiter but the closing one must be followed by CRLF.
        if (body.mid(at, 2) != "\r\n")
            return {};
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return {};
        Part part;
        // Splitting on \n and trimming each line drops the \r of the CRLF line ends.
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = quotedParam(value, "name");
                part.fileName = quotedParam(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headersEnd + 4;
        // The CRLF before the next delimiter belongs to that delimiter, so the data stops before
        // it. Setting at to next + 2 lands on "--boundary", which the loop's first step skips; for
        // a closing "\r\n--b--" it then finds "--" and stops.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return {};
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        at = next + 2;
    }
    return parts;
}
