#pragma once

#include "FakeService.h"

#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

// The account side of the sample service: verification codes, registration,
// card activation and passwords, with the members it registers and the
// passwords it changes kept in memory for the run. Logins of those members
// are answered here too; every other login goes on to the mall side.
class SampleAccount
{
public:
    explicit SampleAccount(const QDir &fixtures);

    // An answer for the paths handled here; nullopt leaves the request to
    // the others.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

    // Every SMS code the sample sends.
    static QString code() { return QStringLiteral("123456"); }

private:
    using Answer = std::optional<FakeService::Answer>;
    struct Member
    {
        QJsonObject record;
        QString passwordMd5;
    };

    Answer phoneTest(const FakeService::Request &request) const;
    Answer firstRegister(const FakeService::Request &request) const;
    Answer secondRegister(const FakeService::Request &request);
    Answer verifyCardInCIS(const FakeService::Request &request) const;
    Answer verifyMobileInCIS(const FakeService::Request &request) const;
    Answer checkMobile(const FakeService::Request &request) const;
    Answer checkPassword(const FakeService::Request &request) const;
    Answer resetpwd(const FakeService::Request &request);
    Answer login(const FakeService::Request &request) const;

    // A member by mobile: registered here, or a demo member of the fixtures.
    std::optional<Member> member(const QString &mobile) const;
    QJsonObject fixture(const QString &name) const;

    QDir m_fixtures;
    QHash<QString, Member> m_members; // by mobile
    int m_nextUid = 20001;
};
