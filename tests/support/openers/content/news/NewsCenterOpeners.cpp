// The news centre with the news kinds the home page hands it.
#include "SampleOpeners.h"

#include "content/news/KVTNewSCenterController.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "ui/KVTNewsTypeModel.h"

#include <QJsonArray>

namespace {
// Posts the home page request and hands its newTypeList to the centre. A newTypeList that is
// missing or not an array becomes an empty array through toArray, and a screen of another type
// gets nothing.
const bool newsCentre = SampleOpeners::add(QStringLiteral("NewsCenter/NewSCenter"), [](Screen *screen) {
    auto *centre = qobject_cast<KVTNewSCenterController *>(screen);
    if (!centre)
        return;
    FormParameters form;
    form.add(QStringLiteral("phoneModel"), QStringLiteral("2"));
    const QJsonObject home = SampleOpeners::post(QStringLiteral("homePages"), form);
    centre->setTypeArray(JsonMapper::listFromJson<KVTNewsTypeModel>(home.value(QStringLiteral("newTypeList")).toArray()));
});
} // namespace
