/*
 * Reads the hotline from the shared app settings and derives a dial link from that setting's
 * digits alone.
 */
#include "ui/Hotline.h"

#include "service/AppConfig.h"

QString Hotline::displayText()
{
    return AppConfig::shared().value(QStringLiteral("contact/hotline"));
}

QString Hotline::digits(const QString &number)
{
    QString out;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

QUrl Hotline::telUrl()
{
    const QString number = digits(displayText());
    // A missing or digitless setting gives an empty, invalid QUrl, never a bare "tel:".
    if (number.isEmpty())
        return {};
    return QUrl(QStringLiteral("tel:") + number);
}
