#include "platform/MainScreen.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {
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
    static const QSize fromEnv = [] {
        const QSize size = fromText(qEnvironmentVariable("KVT_SCREEN_SIZE"));
        return size.isValid() ? size : QSize(375, 667);
    }();
    return fromEnv;
}

QSize MainScreen::fromText(const QString &text)
{
    // Read by hand: a pattern here would start the regular expression engine
    // before the first frame.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    const auto dimension = [](const QString &part) {
        const bool digits = part.size() >= 3 && part.size() <= 4
            && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        return digits ? part.toInt() : -1;
    };
    const int width = dimension(parts.at(0));
    const int height = dimension(parts.at(1));
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

void MainScreen::setSize(const QSize &size)
{
    overridden() = size;
}
