#pragma once

#include "FakeService.h"
#include "SampleMembers.h"

#include <QDir>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

// The account side of the sample service: verification codes, registration,
// card activation, passwords, login, the real-name check, the account page
// and the member card, all on the shared member store.
class SampleAccount
{
public:
    SampleAccount(const QDir &fixtures, SampleMembers &members);

    // An answer for the paths handled here; nullopt leaves the request to
    // the others.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

    // Every SMS code the sample sends.
    static QString code() { return QStringLiteral("123456"); }

private:
    using Answer = std::optional<FakeService::Answer>;

    Answer phoneTest(const FakeService::Request &request) const;
    Answer firstRegister(const FakeService::Request &request) const;
    Answer secondRegister(const FakeService::Request &request);
    Answer verifyCardInCIS(const FakeService::Request &request) const;
    Answer verifyMobileInCIS(const FakeService::Request &request) const;
    Answer checkMobile(const FakeService::Request &request) const;
    Answer checkPassword(const FakeService::Request &request) const;
    Answer resetpwd(const FakeService::Request &request);
    Answer login(const FakeService::Request &request) const;
    Answer realnameVerify(const FakeService::Request &request);
    Answer accountManagement(const FakeService::Request &request) const;
    Answer memberInfo(const FakeService::Request &request) const;

    bool isMember(const QString &mobile) const { return m_members.byMobile(mobile) != nullptr; }
    // The card of this identity number (upper case) has been activated:
    // in this run, or before it (the card the service answers code 2 for).
    bool isActivated(const QString &cardId) const;
    QJsonObject fixture(const QString &name) const;

    QDir m_fixtures;
    SampleMembers &m_members;
    QSet<QString> m_activated;
};
