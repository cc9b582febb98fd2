#pragma once

#include "FakeService.h"
#include "SampleMembers.h"

#include <QDir>
#include <QString>
#include <optional>

// The home side of the sample service: the home page (whose sign-in button
// shows until the member has signed in today), the daily sign-in, which
// adds its points to the member's balance, and the news lists of each type
// paged as asked, whose newest items the home and the invest tab show.
class SampleHome
{
public:
    SampleHome(const QDir &fixtures, SampleMembers &members);

    // Points a sign-in brings.
    static constexpr qint64 kSignInPoints = 10;

    // An answer for "homePages", "investPages", "signIn" and "newsList";
    // nullopt for any other path.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

private:

    FakeService::Answer homePages(const FakeService::Request &request) const;
    FakeService::Answer investPages() const;
    FakeService::Answer signIn(const FakeService::Request &request);
    FakeService::Answer newsList(const FakeService::Request &request) const;

    QDir m_fixtures;
    SampleMembers &m_members;
};
