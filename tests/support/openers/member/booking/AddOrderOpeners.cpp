// The booking form of the member's first usable service ticket, with the
// member's number, as the tickets page hands them over.
#include "SampleOpeners.h"

#include "member/booking/KVTAddOrderController.h"
#include "member/card/KVTVipTicketsModel.h"
#include "service/FormParameters.h"
#include "service/KVTUserModel.h"

namespace {
const bool addOrder = SampleOpeners::add(QStringLiteral("Mine/addOrder"), [](Screen *screen) {
    auto *form = qobject_cast<KVTAddOrderController *>(screen);
    if (!form)
        return;
    FormParameters member;
    member.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    const QJsonObject gifts = SampleOpeners::post(QStringLiteral("giftList"), member);
    for (const KVTVipTicketsModel &ticket : KVTVipTicketsModel::listFromData(gifts)) {
        if (ticket.giftType == QLatin1String("1") && ticket.status == QLatin1String("1")) {
            form->setModel(ticket);
            break;
        }
    }
    form->setMemberNum(SampleOpeners::post(QStringLiteral("memberInfo"), member).value(QStringLiteral("memberNum")).toString());
    form->setHidesBottomBarWhenPushed(true);
});
} // namespace
