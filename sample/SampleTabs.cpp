#include "SampleTabs.h"

#include <QFile>

std::optional<FakeService::Answer> SampleTabs::answer(const QDir &fixtures, const FakeService::Request &request)
{
    QString path = request.path;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (request.method != "POST" || path != QLatin1String("picLink"))
        return std::nullopt;
    // Only the known kinds name a file; the form never makes up a file name.
    const QString type = request.value(QStringLiteral("type"));
    if (type != QLatin1String("1") && type != QLatin1String("7"))
        return std::nullopt;
    QFile file(fixtures.filePath(QStringLiteral("picLink.%1.json").arg(type)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FakeService::Answer::raw(file.readAll(), "application/json;charset=UTF-8");
}
