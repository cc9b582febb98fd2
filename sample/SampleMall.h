#pragma once

#include "FakeService.h"
#include "SampleAvatar.h"
#include "SampleGiftPacks.h"
#include "SampleHome.h"
#include "SampleMembers.h"
#include "SampleMessages.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The mall and member side of the sample service: answers that depend on
// the form (the product asked for, the chosen options, the page), each
// member's address book, favourites, orders and points kept in memory for
// the run (on the shared member store), the home page, messages, gift packs
// and avatars, and the pictures and product pages the answers point at.
// Everything else is a plain fixture file.
//
// Fixtures are looked up as <path>.<variant>.json (the variant switch, served
// as it is), then <path>.<key>.json (key from the form, for instance the
// product id), then <path>.json.
class SampleMall
{
public:
    SampleMall(const QDir &fixtures, const QDir &images, const QDir &pages, const QString &variant,
               SampleMembers &members);

    // An answer for the paths handled here; nullopt leaves the request to
    // the plain fixture files.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

    // Only these names (a picture, a page, a product id, a fixture key) are
    // looked up as files.
    static bool isSafeFileName(const QString &name);

private:
    using Answer = std::optional<FakeService::Answer>;

    // The fixture object of path, by key when such a file exists.
    QJsonObject fixture(const QString &path, const QString &key = QString()) const;
    bool hasVariantFixture(const QString &path) const;

    Answer file(const QDir &dir, const QString &name, const QByteArray &contentType) const;
    Answer productPage(const QString &productId, const QString &page) const;

    Answer productInfo(const FakeService::Request &request) const;
    Answer productDetailInfo(const FakeService::Request &request) const;
    Answer productFavorite(const FakeService::Request &request);
    // What an exchange the form asks for comes to, once it passes.
    struct Exchange
    {
        QJsonObject product;
        QJsonObject variant;
        int num = 0;
        QString giftId;
        qint64 total = 0; // quantity × points less the voucher, never below 0
    };
    // The one check of the confirmation and the order: why buyer cannot
    // exchange what the form asks ("productDetailId", "num", "giftId"),
    // nullopt (and *exchange filled in) when the order would go through.
    Answer exchangeRefusal(const FakeService::Request &request, const SampleMembers::Member &buyer,
                           Exchange *exchange) const;
    // The quantity of a form: digits only, from 1 to kMaxQuantity; 0 otherwise.
    static int quantity(const QString &text);
    static constexpr int kMaxQuantity = 9999;
    // A variant's stock: its fixture's less what the run's orders took.
    qint64 stockLeft(const QJsonObject &variant) const;
    // The variant with its stock as the run left it.
    QJsonObject withStock(QJsonObject variant) const;
    // How many of productId the member's orders hold.
    qint64 ordered(const SampleMembers::Member &member, const QString &productId) const;
    // The mall vouchers offered to the member: those of the member's gifts
    // still usable (not used, not past their last day).
    QJsonArray vouchers(const SampleMembers::Member &member) const;
    Answer promptlyExchange(const FakeService::Request &request);
    Answer submitOrder(const FakeService::Request &request);
    Answer orderList(const FakeService::Request &request) const;
    Answer logisticDetails(const FakeService::Request &request) const;
    Answer productList(const FakeService::Request &request) const;
    Answer productCategoryDetail(const FakeService::Request &request) const;
    Answer productCategoryDetailPic(const FakeService::Request &request) const;
    Answer boutiquePage(const FakeService::Request &request) const;
    Answer specialProduct(const FakeService::Request &request) const;
    Answer addressBook(const FakeService::Request &request);
    Answer favoriteList(const FakeService::Request &request) const;
    Answer exchangeRecord(const FakeService::Request &request) const;
    Answer myPages(const FakeService::Request &request);
    Answer totalIntegral(const FakeService::Request &request) const;
    Answer integralRecord(const FakeService::Request &request) const;

    // The member the form's "userId" names; nullptr for none or unknown.
    SampleMembers::Member *member(const FakeService::Request &request) const;
    // The variants (productDetailIds) the member holds as favourites, newest
    // first: the demo members start from the fixture's list, others empty.
    QStringList favourites(const SampleMembers::Member &member) const;
    // "true" or "false", as a variant's "favorited" for the member (none: "false").
    QString favorited(const SampleMembers::Member *member, const QString &productDetailId) const;
    // One favourites row, made from the product the variant belongs to.
    QJsonObject favouriteRow(const QString &productDetailId) const;

    // A product's "data" and the variant with a productDetailId.
    QJsonObject product(const QString &productId) const;
    bool findVariant(const QString &productDetailId, QJsonObject *product, QJsonObject *variant) const;
    // The member's orders, newest first; every member's without one.
    QJsonArray orders(const SampleMembers::Member *member) const;
    QStringList productsOfCategory(const QString &categoryId) const;
    QList<QJsonObject> &book(const SampleMembers::Member &member);
    static QJsonArray bookList(const QList<QJsonObject> &book);
    static qsizetype bookIndex(const QList<QJsonObject> &book, const QString &addrId);
    bool region(const QString &provinceId, const QString &cityId, QString *provinceName, QString *cityName) const;

    QDir m_fixtures;
    QDir m_images;
    QDir m_pages;
    QString m_variant;

    SampleMembers &m_members;
    SampleHome m_home;
    SampleMessages m_messages;
    SampleAvatar m_avatar;
    SampleGiftPacks m_packs;

    // By uid: the demo members' start from the fixtures, others' empty.
    QHash<QString, QList<QJsonObject>> m_books;
    int m_nextAddress = 1;
    // By uid, once the member changed them; see favourites().
    QHash<QString, QStringList> m_favorites;
    QHash<QString, QJsonArray> m_placedOrders;         // newest first
    QHash<QString, qint64> m_taken;                    // stock taken, by productDetailId
    int m_nextOrder = 1;
};
