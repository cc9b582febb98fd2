/*
 * Fills a product-details model from a JSON object through JsonMapper and lists the picture
 * addresses found in picsList.
 */
#include "mall/product/KVTProductDetailsModel.h"

#include "service/JsonMapper.h"

void KVTProductDetailsModel::fill(const QJsonObject &object)
{
    JsonMapper::fill(*this, object);
}

KVTProductDetailsModel KVTProductDetailsModel::fromJson(const QJsonObject &object)
{
    KVTProductDetailsModel model;
    model.fill(object);
    return model;
}

QStringList KVTProductDetailsModel::picUrls() const
{
    QStringList urls;
    for (const QJsonValue &picture : picsList) {
        QString url;
        // Entries whose picUrl textFromJson rejects are skipped, so the list can be shorter than
        // picsList, or empty.
        if (JsonMapper::textFromJson(picture.toObject().value(QStringLiteral("picUrl")), &url))
            urls << url;
    }
    return urls;
}
