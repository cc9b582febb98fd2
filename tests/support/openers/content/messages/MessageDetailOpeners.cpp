// The detail page of the logged-in member's first message of "全部", as a tap
// on its row opens it.
#include "SampleOpeners.h"

#include "content/messages/KVTMessageDetailViewController.h"
#include "content/messages/KVTMineNewsController.h"
#include "content/messages/KVTMyMessageModel.h"
#include "service/FormParameters.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace {
// Registers the message detail opener; it does nothing when the instantiated screen is of another
// type.
const bool detail = SampleOpeners::add(QStringLiteral("PointMarket/messageDetail"), [](Screen *screen) {
    auto *page = qobject_cast<KVTMessageDetailViewController *>(screen);
    if (!page)
        return;
    FormParameters form;
    // Asks for the first page of ten messages of the first kind in KVTMineNewsController's list,
    // for the logged-in member's uid.
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("mesType"), KVTMineNewsController::mesTypes().constFirst())
        .add(QStringLiteral("pageIndex"), QStringLiteral("1"))
        .add(QStringLiteral("pageSize"), QStringLiteral("10"));
    const QJsonArray messages = SampleOpeners::post(QStringLiteral("readALLMes"), form)
                                    .value(QStringLiteral("msgList"))
                                    .toArray();
    // With no messages in msgList, the page opens without a model.
    if (!messages.isEmpty())
        page->setMessageModel(KVTMyMessageModel::fromJson(messages.first().toObject()));
});
} // namespace
