#pragma once

#include "FakeService.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <optional>

// The account side of the sample service: the avatar upload (the picture
// is kept for the run and served back as the member's avatar) and the
// account page's answer that points at it.
class SampleAvatar
{
public:
    static SampleAvatar &shared();
    // An answer for the paths handled here; nullopt leaves the request to
    // the others.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request, const QDir &fixtures);

private:
    std::optional<FakeService::Answer> upload(const FakeService::Request &request);

    QHash<QString, QByteArray> m_pictures; // by file name
    QString m_avatarUrl;
    int m_next = 1;
};
