/*
 * Masks phone numbers, names and card numbers by whole characters, so a surrogate pair counts as
 * one character and is kept whole.
 */
#include "ui/MaskedText.h"

#include <QList>
#include <QStringView>

namespace {
// Whole characters, so a name outside the basic plane is never split.
QList<QStringView> characters(const QString &text)
{
    QList<QStringView> out;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate at the very end, with nothing after it, is taken alone.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        out.append(QStringView(text).mid(i, n));
        i += n;
    }
    return out;
}

QString joined(const QList<QStringView> &parts)
{
    QString out;
    for (QStringView part : parts)
        out += part;
    return out;
}
} // namespace

QString MaskedText::mobile(const QString &mobile)
{
    const QList<QStringView> c = characters(mobile);
    if (c.size() <= 7)
        return QString();
    // With 8 characters the kept parts almost meet: "12345678" gives "123xxxx5678", hiding only
    // "4".
    return joined(c.mid(0, 3)) + QStringLiteral("xxxx") + joined(c.mid(c.size() - 4));
}

QString MaskedText::realName(const QString &name)
{
    const QList<QStringView> c = characters(name);
    if (c.isEmpty())
        return name;
    const QString last = c.last().toString();
    switch (c.size()) {
    case 1:
        return QStringLiteral("**") + last;
    case 2:
        return QStringLiteral("*") + last;
    case 3:
        return QStringLiteral("**") + last;
    default:
        // "abcde" gives "ab**e", so the length of the hidden middle is not shown.
        return joined(c.mid(0, 2)) + QStringLiteral("**") + last;
    }
}

QString MaskedText::cardNumber(const QString &number)
{
    const QList<QStringView> c = characters(number);
    if (c.size() < 15)
        return number;
    // The asterisk count is fixed at 8, so every result is 17 characters: 16 characters become 17,
    // and 19 become 17.
    return joined(c.mid(0, 6)) + QStringLiteral("********") + joined(c.mid(c.size() - 3));
}
