// The identity page with the member record the account page hands it: the
// logged-in member's account answer.
#include "SampleOpeners.h"

#include "account/realname/KVTidentifyViewController.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTUser.h"
#include "service/KVTUserModel.h"

namespace {
const bool identity = SampleOpeners::add(QStringLiteral("Mine/identifyName"), [](Screen *screen) {
    auto *page = qobject_cast<KVTidentifyViewController *>(screen);
    if (!page)
        return;
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    page->setUser(JsonMapper::fromJson<KVTUser>(SampleOpeners::post(QStringLiteral("accountManagement"), form)));
});
} // namespace
