#pragma once

#include "FakeService.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The one member store of the sample service, shared by all its parts: the
// demo members of seeds/members.json and every member registered in the
// run. Each answer that carries member data reads it here, so a member has
// one name, mobile, verification state, card, avatar and balance on every
// screen. Kept in memory for the run.
class SampleMembers
{
public:
    struct Member
    {
        QString uid;
        QString mobile;
        QString passwordMd5;
        QString userName;
        QString realName;
        QString identity; // the identity-card number ("cardNumber" of the record)
        QString sex;
        QString isVerify;
        QString userPic;
        QString creditLevel;
        QString memberLevel;
        qint64 points = 0;
        // The member card; no card while cardId is empty.
        QString cardId;
        QString memberNum;
        // The fixtures' ledger and orders are this member's history.
        bool fixtureHistory = false;
        // Ledger entries of the run, newest first.
        QJsonArray ledger;
        QDate signedOn;
        // Gifts received in the run (as the gift list shows them), newest
        // first, and the numbers of the vouchers used in an exchange.
        QJsonArray gifts;
        QSet<QString> usedGifts;
    };

    // seeds: where members.json lies, apart from the fixtures, which are
    // answers (a seed is never one).
    SampleMembers(const QDir &fixtures, const QDir &seeds);

    // nullptr for an unknown or empty key.
    Member *byUid(const QString &uid);
    Member *byMobile(const QString &mobile);
    // A new member without points or card; the mobile must be free.
    Member &add(const QString &mobile, const QString &passwordMd5);

    // The member record's eleven keys as the service sends them.
    static QJsonObject record(const Member &member);
    // Takes points for an exchange; false (nothing moves) when short. Taking
    // nothing (a voucher paid it all) books no entry.
    static bool spend(Member &member, qint64 points, const QString &remark);
    static void earn(Member &member, qint64 points, const QString &remark);
    // The run's entries, then the fixtures' history where it is the member's.
    QJsonArray ledger(const Member &member) const;
    // The member's gifts (service tickets and mall vouchers): the run's,
    // then the fixtures' where the history is the member's. A usable one
    // shows as used ("2") once an exchange took it and as expired ("3")
    // once its last day has passed.
    QJsonArray gifts(const Member &member) const;
    // True when endDate ("yyyy-MM-dd") is a day before today; an empty or
    // unreadable date never passes.
    static bool isPast(const QString &endDate);

    // The refusal for a form without a known member.
    static FakeService::Answer notLoggedIn();

private:
    static void book(Member &member, const QString &kind, const QString &points, const QString &remark);

    QDir m_fixtures;
    std::vector<std::unique_ptr<Member>> m_members; // stable addresses
    QHash<QString, Member *> m_byUid;
    QHash<QString, Member *> m_byMobile;
    int m_nextUid;
};
