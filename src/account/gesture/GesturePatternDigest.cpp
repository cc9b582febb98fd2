/*
 * Keeps the gesture pattern only as a salted, stretched SHA-256 digest and checks drawings against
 * it. digest draws a fresh random salt and hands it to digestWithSalt; matches reads the salt back
 * out of the stored text and runs the same chain, so both sides depend on kRounds and kSaltBytes
 * staying as they are.
 */
#include "account/gesture/GesturePatternDigest.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
// Nine circles give few patterns; stretching makes guessing from a copied
// settings file slower, while one check stays well under a frame.
constexpr int kRounds = 4096;
constexpr int kSaltBytes = 16;
} // namespace

QString GesturePatternDigest::digestWithSalt(const QString &pattern, const QByteArray &salt)
{
    QByteArray state = salt + pattern.toUtf8();
    for (int i = 0; i < kRounds; ++i)
        state = QCryptographicHash::hash(state + salt, QCryptographicHash::Sha256);
    return QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(state.toHex());
}

QString GesturePatternDigest::digest(const QString &pattern)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return digestWithSalt(pattern, salt);
}

bool GesturePatternDigest::matches(const QString &pattern, const QString &stored)
{
    if (pattern.isEmpty() || stored.isEmpty())
        return false;
    const qsizetype dollar = stored.indexOf(QLatin1Char('$'));
    // A 16-byte salt is 32 hex digits, so the '$' must sit at index 32; no '$' at all gives -1 and
    // fails here.
    if (dollar != kSaltBytes * 2)
        return false;
    const QByteArray salt = QByteArray::fromHex(stored.left(dollar).toLatin1());
    if (salt.size() != kSaltBytes)
        return false;
    return digestWithSalt(pattern, salt) == stored;
}
