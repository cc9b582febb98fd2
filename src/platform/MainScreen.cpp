#include "platform/MainScreen.h"

#include <QRegularExpression>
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
        const auto m = QRegularExpression(QStringLiteral("^([0-9]{3,4})x([0-9]{3,4})$"))
                           .match(qEnvironmentVariable("KVT_SCREEN_SIZE"));
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(375, 667);
    }();
    return fromEnv;
}

void MainScreen::setSize(const QSize &size)
{
    overridden() = size;
}
