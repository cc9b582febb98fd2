#pragma once

#include "FakeService.h"

#include <QDir>
#include <QSet>
#include <optional>

// Gift packs of the sample service: the list comes from its fixture, and a
// pack received ("receiveGift") shows as received for the rest of the run.
class SampleGiftPacks
{
public:
    // One per fixture directory, living for the run.
    static SampleGiftPacks &forFixtures(const QDir &fixtures);

    std::optional<FakeService::Answer> answer(const QString &path, const FakeService::Request &request);

private:
    explicit SampleGiftPacks(const QDir &fixtures);

    QDir m_fixtures;
    QSet<QString> m_received;
};
