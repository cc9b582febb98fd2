#pragma once

#include "FakeService.h"
#include "SampleMembers.h"

#include <QJsonObject>
#include <QHash>
#include <QList>
#include <optional>

// The members' messages of the sample service: each member starts with
// three types over more than one page each, some unread, sent today,
// yesterday and earlier. Kept in memory for the run, so marking read and
// deleting last until a restart.
class SampleMessages
{
public:
    explicit SampleMessages(SampleMembers &members);

    // An answer for "readALLMes", "markMoreRead" and "deleteMes"; nullopt
    // for any other path.
    std::optional<FakeService::Answer> answer(const QString &path, const FakeService::Request &request);

    // The member's unread messages.
    int unread(const SampleMembers::Member &member);
    // An unread exchange notice on top of the member's messages.
    void exchanged(const SampleMembers::Member &member, const QString &goods);

private:
    QList<QJsonObject> &messagesOf(const SampleMembers::Member &member);
    static QList<QJsonObject> firstMessages(bool exchanges);

    SampleMembers &m_members;
    QHash<QString, QList<QJsonObject>> m_messages; // by uid, made on first use
    int m_nextId = 5001;
};
