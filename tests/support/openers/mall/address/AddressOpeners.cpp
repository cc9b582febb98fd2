// The address pickers with the service's provinces, the cities of the first
// province, the form editing the member's first address and the choice with
// the first address as the current one.
#include "SampleOpeners.h"

#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTAddressModel.h"
#include "mall/address/KVTChooseAddressController.h"
#include "mall/address/KVTEditAddressModel.h"
#include "mall/address/KVTProvinceModel.h"
#include "mall/address/KVTSelectCityController.h"
#include "mall/address/KVTSelectProvinceController.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>

namespace {
// Posts getSSQ afresh on every call and reads the province list from the envelope's data, so each
// opener asks the service itself.
QList<KVTProvinceModel> provinces()
{
    return KVTProvinceModel::listFromData(
        SampleOpeners::postEnvelope(QStringLiteral("getSSQ"), FormParameters()).value(QStringLiteral("data")));
}

// The logged-in member's address book, read from the data of the myaddress envelope on every call.
QList<KVTAddressModel> addresses()
{
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    return KVTAddressModel::listFromData(
        SampleOpeners::postEnvelope(QStringLiteral("myaddress"), form).value(QStringLiteral("data")));
}

const bool selectProvince = SampleOpeners::add(QStringLiteral("ManageAddress/SelectProvince"), [](Screen *screen) {
    if (auto *page = qobject_cast<KVTSelectProvinceController *>(screen))
        page->setProvinceDataSource(provinces());
});

const bool selectCity = SampleOpeners::add(QStringLiteral("ManageAddress/SelectCity"), [](Screen *screen) {
    auto *page = qobject_cast<KVTSelectCityController *>(screen);
    // Provinces are fetched before the type check. With no provinces nothing is set; otherwise the
    // page gets the first province's name and its cities.
    const QList<KVTProvinceModel> all = provinces();
    if (!page || all.isEmpty())
        return;
    page->setProvince(all.first().name);
    page->setCityDataSource(all.first().list);
});

// Edits the first address in the book: the editAddress answer for its addrId becomes the page's
// edit model.
const bool editAddress = SampleOpeners::add(QStringLiteral("ManageAddress/AddAddress"), [](Screen *screen) {
    auto *page = qobject_cast<KVTAddAddressController *>(screen);
    const QList<KVTAddressModel> book = addresses();
    if (!page || book.isEmpty())
        return;
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("addrId"), book.first().addrId);
    page->setEditModel(JsonMapper::fromJson<KVTEditAddressModel>(SampleOpeners::post(QStringLiteral("editAddress"), form)));
    page->setType(2);
});

// The choice page gets the first address as the current one; an empty book leaves it unset.
const bool chooseAddress = SampleOpeners::add(QStringLiteral("ManageAddress/ChooseAddress"), [](Screen *screen) {
    auto *page = qobject_cast<KVTChooseAddressController *>(screen);
    const QList<KVTAddressModel> book = addresses();
    if (page && !book.isEmpty())
        page->setAddress(book.first());
});
} // namespace
