#pragma once

#include "FakeService.h"
#include "SampleMembers.h"

#include <QDir>
#include <QJsonObject>
#include <QSet>
#include <optional>

// Gift packs of the sample service: the list comes from its fixture, and a
// pack a member received ("receiveGift") shows as received to that member
// for the rest of the run.
class SampleGiftPacks
{
public:
    SampleGiftPacks(const QDir &fixtures, SampleMembers &members);

    std::optional<FakeService::Answer> answer(const QString &path, const FakeService::Request &request);

private:
    QJsonObject listFixture() const;
    // The pack of the list's fixture; empty for an unknown id.
    QJsonObject packOf(const QString &giftTypeId) const;

    QDir m_fixtures;
    SampleMembers &m_members;
    QSet<std::pair<QString, QString>> m_received; // uid, giftTypeId
};
