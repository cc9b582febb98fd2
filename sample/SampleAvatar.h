#pragma once

#include "FakeService.h"
#include "SampleMembers.h"

#include <QByteArray>
#include <QHash>
#include <optional>

// The avatar upload of the sample service: each member's latest picture is
// kept for the run (an older one is dropped), served back and named as the
// member's avatar in the store.
class SampleAvatar
{
public:
    explicit SampleAvatar(SampleMembers &members);
    // An answer for the paths handled here; nullopt leaves the request to
    // the others.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

private:
    std::optional<FakeService::Answer> upload(const FakeService::Request &request);

    SampleMembers &m_members;
    QHash<QString, QByteArray> m_pictures; // by file name
    QHash<QString, QString> m_nameOf;      // each member's picture, by uid
    int m_next = 1;
};
