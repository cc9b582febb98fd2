#pragma once

#include "FakeService.h"
#include "SampleMembers.h"

#include <QDir>
#include <QJsonObject>
#include <QSet>
#include <optional>

// Gift packs and the member's gifts of the sample service. The pack list
// comes from its fixture, and a pack a member received ("receiveGift")
// shows as received to that member for the rest of the run and gives what
// its fixture's "gives" names: points (booked in the ledger) or mall
// vouchers (added to the member's gifts, "giftList").
class SampleGiftPacks
{
public:
    SampleGiftPacks(const QDir &fixtures, SampleMembers &members);

    std::optional<FakeService::Answer> answer(const QString &path, const FakeService::Request &request);

private:
    QJsonObject listFixture() const;
    // The pack of the list's fixture; empty for an unknown id.
    QJsonObject packOf(const QString &giftTypeId) const;
    FakeService::Answer giftList(const FakeService::Request &request) const;
    // Gives member what pack names.
    void give(SampleMembers::Member &member, const QJsonObject &pack);

    QDir m_fixtures;
    SampleMembers &m_members;
    QSet<std::pair<QString, QString>> m_received; // uid, giftTypeId
    int m_nextVoucher = 1;
};
