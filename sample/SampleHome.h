#pragma once

#include "FakeService.h"

#include <QDir>
#include <QSet>
#include <QString>
#include <optional>

// The home side of the sample service: the home page (whose sign-in button
// shows until the member has signed in during this run), the daily
// sign-in, and the news lists of each type paged as asked.
class SampleHome
{
public:
    // The one instance of the run, reading its fixtures from fixtures.
    static SampleHome &shared(const QDir &fixtures);

    // An answer for "homePages", "signIn" and "newsList"; nullopt for any
    // other path.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

private:
    explicit SampleHome(const QDir &fixtures);

    FakeService::Answer homePages(const FakeService::Request &request) const;
    FakeService::Answer signIn(const FakeService::Request &request);
    FakeService::Answer newsList(const FakeService::Request &request) const;

    QDir m_fixtures;
    QSet<QString> m_signedIn;
};
