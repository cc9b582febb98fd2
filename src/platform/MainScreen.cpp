#include "platform/MainScreen.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {
const QSize kDefault(375, 667);

std::optional<QSize> &overridden()
{
    static std::optional<QSize> value;
    return value;
}
} // namespace

QSize MainScreen::size()
{
    if (overridden())
        return *overridden();
    static const QSize fromEnv = fromSetting(qEnvironmentVariable("KVT_SCREEN_SIZE"));
    return fromEnv;
}

QSize MainScreen::fromText(const QString &text)
{
    // Read by hand: a pattern here would start the regular expression engine
    // before the first frame.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    const auto side = [](const QString &part) {
        // Four digits at most: nothing longer is in range, and none overflows.
        const bool digits = !part.isEmpty() && part.size() <= 4
            && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const int value = digits ? part.toInt() : -1;
        return value >= kSmallestSide && value <= kLargestSide ? value : -1;
    };
    const int width = side(parts.at(0));
    const int height = side(parts.at(1));
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

QSize MainScreen::fromSetting(const QString &text)
{
    const QSize size = fromText(text);
    if (size.isValid())
        return size;
    if (!text.isEmpty()) {
        // Quoted and escaped by the stream; a long value is cut short.
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
        qWarning().nospace() << "KVT_SCREEN_SIZE " << shown << " is not a usable size (WxH, each side "
                             << kSmallestSide << " to " << kLargestSide << " points); using "
                             << kDefault.width() << "x" << kDefault.height();
    }
    return kDefault;
}

void MainScreen::setSize(const QSize &size)
{
    overridden() = size;
}
