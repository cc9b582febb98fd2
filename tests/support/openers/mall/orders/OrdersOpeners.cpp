// The logistics page of the member's first shipped order.
#include "SampleOpeners.h"

#include "mall/orders/KVTLogisticsDetailController.h"
#include "mall/orders/KVTMyOderModel.h"
#include "service/FormParameters.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>

namespace {
// Walks the first page of ten orders in order and gives the page the first one whose isDelivered
// is "1". When none matches, the page gets no model.
const bool logistics = SampleOpeners::add(QStringLiteral("Mine/Wuliu"), [](Screen *screen) {
    auto *page = qobject_cast<KVTLogisticsDetailController *>(screen);
    if (!page)
        return;
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("pageIndex"), QStringLiteral("1"))
        .add(QStringLiteral("pageSize"), QStringLiteral("10"));
    // Orders come from the data of the orderList envelope; data that is missing or not an array
    // gives an empty list.
    const QJsonArray orders =
        SampleOpeners::postEnvelope(QStringLiteral("orderList"), form).value(QStringLiteral("data")).toArray();
    for (const QJsonValue &value : orders) {
        const KVTMyOderModel order = KVTMyOderModel::fromJson(value.toObject());
        if (order.isDelivered == QLatin1String("1")) {
            page->setModel(order);
            return;
        }
    }
});
} // namespace
