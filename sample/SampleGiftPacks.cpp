#include "SampleGiftPacks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <memory>

SampleGiftPacks &SampleGiftPacks::forFixtures(const QDir &fixtures)
{
    static std::map<QString, std::unique_ptr<SampleGiftPacks>> all;
    auto &one = all[fixtures.absolutePath()];
    if (!one)
        one.reset(new SampleGiftPacks(fixtures));
    return *one;
}

SampleGiftPacks::SampleGiftPacks(const QDir &fixtures)
    : m_fixtures(fixtures)
{
}

std::optional<FakeService::Answer> SampleGiftPacks::answer(const QString &path, const FakeService::Request &request)
{
    if (path == QLatin1String("receiveGift")) {
        const QString id = request.value(QStringLiteral("giftTypeId"));
        if (request.value(QStringLiteral("userId")).isEmpty())
            return FakeService::Answer::envelope(QJsonObject(), 1, QStringLiteral("请先登录"));
        if (m_received.contains(id))
            return FakeService::Answer::envelope(QJsonObject(), 2, QStringLiteral("该礼包已领取"));
        m_received.insert(id);
        return FakeService::Answer::envelope(QJsonObject());
    }
    if (path != QLatin1String("receiveGiftList"))
        return std::nullopt;
    QFile file(m_fixtures.filePath(QStringLiteral("receiveGiftList.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject data = root.value(QStringLiteral("data")).toObject();
    QJsonArray packs = data.value(QStringLiteral("giftList")).toArray();
    for (qsizetype i = 0; i < packs.size(); ++i) {
        QJsonObject pack = packs.at(i).toObject();
        if (m_received.contains(pack.value(QStringLiteral("giftTypeId")).toString()))
            pack.insert(QStringLiteral("isExist"), QStringLiteral("1"));
        packs[i] = pack;
    }
    data.insert(QStringLiteral("giftList"), packs);
    root.insert(QStringLiteral("data"), data);
    return FakeService::Answer::json(root);
}
