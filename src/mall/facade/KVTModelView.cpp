/*
 * Builds the form for each mall and message service path and posts it through the shared session
 * manager, to the URL that AppConfig gives for that path. Every public call goes through post(),
 * which can log the form at debug level and passes success, failure and context on unchanged. Page
 * sizes are fixed per path. phoneModel() is recomputed from the main screen width on each call
 * that sends it.
 */
#include "mall/facade/KVTModelView.h"

#include "platform/MainScreen.h"
#include "service/AppConfig.h"

#include <QLoggingCategory>

namespace {
// The category's threshold is info, so its debug output is off unless enabled, and logForm then
// returns at once.
Q_LOGGING_CATEGORY(lcMall, "kvt.mall", QtInfoMsg)

const QString kPageSizeTen = QStringLiteral("10");
// Page sizes go out as text: the boutique and message lists use ten, the special-product and
// product lists twenty.
const QString kPageSizeTwenty = QStringLiteral("20");

// Only the form built here is written: the access token is added later by
// the session manager and never passes through this file.
void logForm(const QString &path, const FormParameters &form)
{
    // Checking first skips building the text whenever debug output is off.
    if (!lcMall().isDebugEnabled())
        return;
    // Each field becomes a tab-indented "key = value;" line, e.g. the form {id: 7} logs the path,
    // then "{", a line "\tid = 7;" and "}".
    QString text = QStringLiteral("{\n");
    for (const auto &[key, value] : form.items())
        text += QLatin1Char('\t') + key + QStringLiteral(" = ") + value + QStringLiteral(";\n");
    text += QStringLiteral("}\n");
    qCDebug(lcMall).noquote() << path << text;
}

// logged defaults to false; only productList, productDetailInfo, productFavorite, submitOrder and
// readALLMes pass true.
void post(const QString &path, const FormParameters &form, KVTModelView::Success success,
          KVTModelView::Failure failure, QObject *context, bool logged = false)
{
    if (logged)
        logForm(path, form);
    // The path is turned into a full URL here; the handlers and context are handed to the session
    // manager as given.
    KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(path), form, std::move(success),
                                            std::move(failure), context);
}
} // namespace

QString KVTModelView::phoneModel()
{
    // A width of 320 or less gives "1", e.g. 320 gives "1" and 375 gives "2"; it is read on every
    // call, so a changed screen is picked up.
    return MainScreen::width() <= 320 ? QStringLiteral("1") : QStringLiteral("2");
}

void KVTModelView::getintegralMallType(const QString &type, Success success, Failure failure, QObject *context)
{
    // Fields go in the order written, which matters because a null value ends the form at that
    // field.
    post(QStringLiteral("integralMall"), {{QStringLiteral("type"), type}, {QStringLiteral("phoneModel"), phoneModel()}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getboutiquepageWithIndex(const QString &pageIndex, Success success, Failure failure,
                                            QObject *context)
{
    // Here phoneModel comes first, unlike integralMall and picLink, where it follows type.
    post(QStringLiteral("boutiquePage"),
         {{QStringLiteral("phoneModel"), phoneModel()},
          {QStringLiteral("pageIndex"), pageIndex},
          {QStringLiteral("pageSize"), kPageSizeTen}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getBackgroundWithType(const QString &type, Success success, Failure failure, QObject *context)
{
    post(QStringLiteral("picLink"), {{QStringLiteral("type"), type}, {QStringLiteral("phoneModel"), phoneModel()}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getSpecialProducttype(const QString &type, int startPage, Success success, Failure failure,
                                         QObject *context)
{
    // startPage is the only integer argument; QString::number turns e.g. 3 into "3".
    post(QStringLiteral("specialProduct"),
         {{QStringLiteral("type"), type},
          {QStringLiteral("pageIndex"), QString::number(startPage)},
          {QStringLiteral("pageSize"), kPageSizeTwenty}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getProductCataGoryType(const QString &type, const QString &withId, Success success,
                                          Failure failure, QObject *context)
{
    // The id travels under the key "id", after type; a null type drops both fields.
    post(QStringLiteral("productCategoryDetail"), {{QStringLiteral("type"), type}, {QStringLiteral("id"), withId}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getProductListId(const QString &id, const QString &withName, const QString &withPageIndex,
                                    Success success, Failure failure, QObject *context)
{
    // A null withName ends the form after id, so pageIndex and the fixed pageSize are dropped with
    // it.
    post(QStringLiteral("productList"),
         {{QStringLiteral("id"), id},
          {QStringLiteral("productName"), withName},
          {QStringLiteral("pageIndex"), withPageIndex},
          {QStringLiteral("pageSize"), kPageSizeTwenty}},
         std::move(success), std::move(failure), context, true);
}

void KVTModelView::getproductCategoryDetailPic(const QString &id, Success success, Failure failure,
                                               QObject *context)
{
    post(QStringLiteral("productCategoryDetailPic"), {{QStringLiteral("id"), id}}, std::move(success),
         std::move(failure), context);
}

void KVTModelView::getproductInfoWithId(const QString &productId, Success success, Failure failure,
                                        QObject *context)
{
    // The product id travels under the key "parentId", not "id".
    post(QStringLiteral("productInfo"), {{QStringLiteral("parentId"), productId}}, std::move(success),
         std::move(failure), context);
}

void KVTModelView::getProductDetailsInfoWithId(const QString &productId, const QString &color, const QString &psize,
                                               const QString &pattern, const QString &standard,
                                               const QString &userId, Success success, Failure failure,
                                               QObject *context)
{
    // The key is "colour" while the parameter is color; userId comes last, so a null userId drops
    // only itself.
    post(QStringLiteral("productDetailInfo"),
         {{QStringLiteral("parentId"), productId},
          {QStringLiteral("colour"), color},
          {QStringLiteral("psize"), psize},
          {QStringLiteral("pattern"), pattern},
          {QStringLiteral("standard"), standard},
          {QStringLiteral("userId"), userId}},
         std::move(success), std::move(failure), context, true);
}

void KVTModelView::getProductFavoriteWithuserId(const QString &userId, const QString &productDetailId,
                                                const QString &status, Success success, Failure failure,
                                                QObject *context)
{
    // status is sent as given; no check limits it to "1" or "0".
    post(QStringLiteral("productFavorite"),
         {{QStringLiteral("userId"), userId},
          {QStringLiteral("productDetailId"), productDetailId},
          {QStringLiteral("status"), status}},
         std::move(success), std::move(failure), context, true);
}

void KVTModelView::getSearchProductWithWordsSuccess(Success success, Failure failure, QObject *context)
{
    // An empty form: only what the session manager adds goes out.
    post(QStringLiteral("hotWordsSearch"), FormParameters(), std::move(success), std::move(failure), context);
}

void KVTModelView::getPromptlyExchangeWithUserId(const QString &userId, const QString &productDetailId,
                                                 const QString &num, Success success, Failure failure,
                                                 QObject *context)
{
    // version is read from AppConfig at each call and follows the caller's three fields, so a null
    // num also drops it.
    post(QStringLiteral("promptlyExchange"),
         {{QStringLiteral("userId"), userId},
          {QStringLiteral("productDetailId"), productDetailId},
          {QStringLiteral("num"), num},
          {QStringLiteral("version"), AppConfig::shortVersion()}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getSubmitOrderWithUserid(const QString &userid, const QString &peroductDetailId,
                                            const QString &num, const QString &addrId, const QString &status,
                                            const QString &returnReason, const QString &invalidReason,
                                            const QString &giftId, Success success, Failure failure,
                                            QObject *context)
{
    // The eight fields keep this fixed order; a null status, for example, also drops returnReason,
    // invalidReason and giftId.
    post(QStringLiteral("submitOrder"),
         {{QStringLiteral("userId"), userid},
          {QStringLiteral("productDetailId"), peroductDetailId},
          {QStringLiteral("num"), num},
          {QStringLiteral("addrId"), addrId},
          {QStringLiteral("status"), status},
          {QStringLiteral("returnReason"), returnReason},
          {QStringLiteral("invalidReason"), invalidReason},
          {QStringLiteral("giftId"), giftId}},
         std::move(success), std::move(failure), context, true);
}

void KVTModelView::getReadAllMessageWithUserId(const QString &userId, const QString &mesType,
                                               const QString &pageIndex, Success success, Failure failure,
                                               QObject *context)
{
    // pageSize stays ten whatever pageIndex is given.
    post(QStringLiteral("readALLMes"),
         {{QStringLiteral("userId"), userId},
          {QStringLiteral("mesType"), mesType},
          {QStringLiteral("pageIndex"), pageIndex},
          {QStringLiteral("pageSize"), kPageSizeTen}},
         std::move(success), std::move(failure), context, true);
}

void KVTModelView::getmarkMoreRead(const QString &userId, const QString &mesIds, const QString &mesType,
                                   Success success, Failure failure, QObject *context)
{
    // mesIds is one text field sent as given; joining several ids is left to the caller.
    post(QStringLiteral("markMoreRead"),
         {{QStringLiteral("userId"), userId}, {QStringLiteral("mesIds"), mesIds}, {QStringLiteral("mesType"), mesType}},
         std::move(success), std::move(failure), context);
}

void KVTModelView::getDeleteMes(const QString &userId, const QString &mesIds, const QString &mesType,
                                Success success, Failure failure, QObject *context)
{
    // The form matches markMoreRead field for field; only the path differs.
    post(QStringLiteral("deleteMes"),
         {{QStringLiteral("userId"), userId}, {QStringLiteral("mesIds"), mesIds}, {QStringLiteral("mesType"), mesType}},
         std::move(success), std::move(failure), context);
}
