// The exchange confirmation of product 1001 with its first variant, as the
// product page hands it over, and the purchase-limit notice over the mall home.
#include "SampleOpeners.h"

#include "app/KVTTabBarController.h"
#include "mall/exchange/KVTBuyLimitAlertController.h"
#include "mall/product/KVTProductDetailsModel.h"
#include "mall/product/KVTSecondProductModel.h"
#include "platform/AppWindow.h"
#include "platform/Storyboard.h"
#include "service/FormParameters.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QPointer>

namespace {
// Builds what the product page would hand the confirmation screen, all as dynamic properties: the
// exchange answer, the option titles, the chosen variant and the product header.
const bool confirmation = SampleOpeners::add(QStringLiteral("PointMarket/markManm"), [](Screen *screen) {
    const QJsonObject product =
        SampleOpeners::post(QStringLiteral("productInfo"), FormParameters().add(QStringLiteral("parentId"), QStringLiteral("1001")));
    const QJsonArray details = product.value(QStringLiteral("details")).toArray();
    // The first variant is the one exchanged, one unit of it.
    const KVTSecondProductModel variant = KVTSecondProductModel::fromJson(details.first().toObject());

    // The option rows the product page would show, in its order.
    bool has[4] = {};
    for (const QJsonValue &value : details) {
        const KVTSecondProductModel each = KVTSecondProductModel::fromJson(value.toObject());
        has[0] |= !each.color.bizdesc.isEmpty();
        has[1] |= !each.pSize.bizdesc.isEmpty();
        has[2] |= !each.standard.bizdesc.isEmpty();
        has[3] |= !each.pattern.bizdesc.isEmpty();
    }
    const QStringList names{QStringLiteral("颜色"), QStringLiteral("尺寸"), QStringLiteral("规格"), QStringLiteral("图案")};
    QStringList titles;
    for (int i = 0; i < 4; ++i) {
        if (has[i])
            titles << names.at(i);
    }

    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("productDetailId"), variant.productDetailId)
        .add(QStringLiteral("num"), QStringLiteral("1"));
    // responseDic holds the envelope postEnvelope returns for the exchange of that variant.
    screen->setProperty("responseDic", SampleOpeners::postEnvelope(QStringLiteral("promptlyExchange"), form));
    screen->setProperty("listArray", titles);
    screen->setProperty("detailModel", QVariant::fromValue(variant));
    KVTProductDetailsModel header = KVTProductDetailsModel::fromJson(product);
    // picsList is copied from the raw product answer onto the header after fromJson.
    header.picsList = product.value(QStringLiteral("picsList")).toArray();
    screen->setProperty("productModel", QVariant::fromValue(header));
    screen->setProperty("numbers", QStringLiteral("1"));
});

const bool buyLimit = SampleOpeners::addStage(QStringLiteral("PointMarket/limitalert"), [](SampleOpeners::Stage &stage) {
    // The notice makes its own panel over the window; the mall tab is under it.
    stage.screen->deleteLater();
    // A null screen tells the later steps, such as kvt-screens applying --set, that there is no
    // screen to set anything on; the tab bar becomes the root instead.
    stage.screen = nullptr;
    auto *shell = new KVTTabBarController;
    shell->setSelectedIndex(3);
    stage.root = shell;
    // The guard keeps the deferred call from touching a tab bar deleted before it runs.
    QPointer<KVTTabBarController> guard(shell);
    stage.whenShown = [guard] {
        if (guard)
            KVTBuyLimitAlertController::showOverWindow(guard->window());
    };
});
} // namespace
