#pragma once

#include "FakeService.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The member's messages of the sample service: three types over more than
// one page each, some unread, sent today, yesterday and earlier. Kept in
// memory for the run, so marking read and deleting last until a restart.
class SampleMessages
{
public:
    static SampleMessages &shared();

    // An answer for "readALLMes", "markMoreRead" and "deleteMes"; nullopt
    // for any other path.
    std::optional<FakeService::Answer> answer(const QString &path, const FakeService::Request &request);

private:
    SampleMessages();
    QList<QJsonObject> m_messages;
};
