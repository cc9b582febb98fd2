#pragma once

#include "service/KVTsessionMangger.h"

#include <QString>

class QObject;

// The mall's catalogue, product and exchange requests, and the message
// list's three requests, in one place. Stateless: every operation builds the
// form of one service path, posts it and hands the answer (the whole
// envelope) or the transport error to the caller's handlers untouched.
//
// Text arguments go out exactly as given: the empty text is sent as an empty
// field, while a null QString is a missing value and ends the form there
// (see FormParameters). Pass the calling screen as context so that a closed
// screen gets no handler.
class KVTModelView
{
public:
    using Success = KVTsessionMangger::Success;
    using Failure = KVTsessionMangger::Failure;

    KVTModelView() = delete;

    // "integralMall": type, phoneModel.
    static void getintegralMallType(const QString &type, Success success, Failure failure,
                                    QObject *context = nullptr);
    // "boutiquePage": phoneModel, pageIndex, pageSize "10".
    static void getboutiquepageWithIndex(const QString &pageIndex, Success success, Failure failure,
                                         QObject *context = nullptr);
    // "picLink": type, phoneModel.
    static void getBackgroundWithType(const QString &type, Success success, Failure failure,
                                      QObject *context = nullptr);
    // "specialProduct": type, pageIndex (decimal), pageSize "20".
    static void getSpecialProducttype(const QString &type, int startPage, Success success, Failure failure,
                                      QObject *context = nullptr);
    // "productCategoryDetail": type, id.
    static void getProductCataGoryType(const QString &type, const QString &withId, Success success,
                                       Failure failure, QObject *context = nullptr);
    // "productList": id, productName, pageIndex, pageSize "20".
    static void getProductListId(const QString &id, const QString &withName, const QString &withPageIndex,
                                 Success success, Failure failure, QObject *context = nullptr);
    // "productCategoryDetailPic": id.
    static void getproductCategoryDetailPic(const QString &id, Success success, Failure failure,
                                            QObject *context = nullptr);
    // "productInfo": parentId.
    static void getproductInfoWithId(const QString &productId, Success success, Failure failure,
                                     QObject *context = nullptr);
    // "productDetailInfo": parentId, colour, psize, pattern, standard, userId.
    static void getProductDetailsInfoWithId(const QString &productId, const QString &color, const QString &psize,
                                            const QString &pattern, const QString &standard,
                                            const QString &userId, Success success, Failure failure,
                                            QObject *context = nullptr);
    // "productFavorite": userId, productDetailId, status ("1" add, "0" remove).
    static void getProductFavoriteWithuserId(const QString &userId, const QString &productDetailId,
                                             const QString &status, Success success, Failure failure,
                                             QObject *context = nullptr);
    // "hotWordsSearch": nothing but the access token.
    static void getSearchProductWithWordsSuccess(Success success, Failure failure, QObject *context = nullptr);
    // "promptlyExchange": userId, productDetailId, num, version (the app's
    // short version, read at each call).
    static void getPromptlyExchangeWithUserId(const QString &userId, const QString &productDetailId,
                                              const QString &num, Success success, Failure failure,
                                              QObject *context = nullptr);
    // "submitOrder": all eight fields in this order.
    static void getSubmitOrderWithUserid(const QString &userid, const QString &peroductDetailId, const QString &num,
                                         const QString &addrId, const QString &status, const QString &returnReason,
                                         const QString &invalidReason, const QString &giftId, Success success,
                                         Failure failure, QObject *context = nullptr);
    // "readALLMes": userId, mesType, pageIndex, pageSize "10".
    static void getReadAllMessageWithUserId(const QString &userId, const QString &mesType,
                                            const QString &pageIndex, Success success, Failure failure,
                                            QObject *context = nullptr);
    // "markMoreRead": userId, mesIds, mesType.
    static void getmarkMoreRead(const QString &userId, const QString &mesIds, const QString &mesType,
                                Success success, Failure failure, QObject *context = nullptr);
    // "deleteMes": userId, mesIds, mesType.
    static void getDeleteMes(const QString &userId, const QString &mesIds, const QString &mesType,
                             Success success, Failure failure, QObject *context = nullptr);

    // "1" on a main screen at most 320 points wide, else "2"; read at each call.
    static QString phoneModel();
};
