#pragma once

#include "FakeService.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The mall side of the sample service: answers that depend on the form
// (the product asked for, the chosen options, the page), an address book,
// favourites and placed orders kept in memory for the run, and the pictures
// and product pages the answers point at. Everything else is a plain
// fixture file.
//
// Fixtures are looked up as <path>.<variant>.json (the variant switch, served
// as it is), then <path>.<key>.json (key from the form, for instance the
// product id), then <path>.json.
class SampleMall
{
public:
    SampleMall(const QDir &fixtures, const QDir &images, const QDir &pages, const QString &variant);

    // An answer for the paths handled here; nullopt leaves the request to
    // the plain fixture files.
    std::optional<FakeService::Answer> answer(const FakeService::Request &request);

private:
    using Answer = std::optional<FakeService::Answer>;

    // The fixture object of path, by key when such a file exists.
    QJsonObject fixture(const QString &path, const QString &key = QString()) const;
    bool hasVariantFixture(const QString &path) const;

    Answer file(const QDir &dir, const QString &name, const QByteArray &contentType) const;
    Answer productPage(const QString &productId, const QString &page) const;

    Answer login(const FakeService::Request &request) const;
    Answer productInfo(const FakeService::Request &request) const;
    Answer productDetailInfo(const FakeService::Request &request) const;
    Answer productFavorite(const FakeService::Request &request);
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
    Answer myPages(const FakeService::Request &request) const;

    // A product's "data" and the variant with a productDetailId.
    QJsonObject product(const QString &productId) const;
    bool findVariant(const QString &productDetailId, QJsonObject *product, QJsonObject *variant) const;
    QJsonArray orders() const;
    QStringList productsOfCategory(const QString &categoryId) const;
    void loadBook();
    QJsonArray bookList() const;
    qsizetype bookIndex(const QString &addrId) const;
    bool region(const QString &provinceId, const QString &cityId, QString *provinceName, QString *cityName) const;

    QDir m_fixtures;
    QDir m_images;
    QDir m_pages;
    QString m_variant;

    bool m_bookLoaded = false;
    QList<QJsonObject> m_book;
    int m_nextAddress = 1;
    QHash<QString, QString> m_favorites;
    QJsonArray m_placedOrders;
    int m_nextOrder = 1;
};
