/*
 * Helpers over picture-link records: a product test, building records from a JSON array, and
 * listing their picture addresses in record order.
 */
#include "ui/KVTBanner.h"

#include "service/JsonMapper.h"

#include <QJsonArray>

bool KVTBanner::opensProduct() const
{
    return !tProductId.isEmpty();
}

QList<KVTBanner> KVTBanner::listFromJson(const QJsonValue &list)
{
    QList<KVTBanner> links = JsonMapper::listFromJson<KVTBanner>(list.toArray());
    for (KVTBanner &link : links) {
        // A missing key leaves a null string; it becomes empty so the slot still holds a text.
        if (link.imageUrl.isNull())
            link.imageUrl = QStringLiteral("");
    }
    return links;
}

QStringList KVTBanner::imageUrlsOf(const QList<KVTBanner> &links)
{
    QStringList urls;
    urls.reserve(links.size());
    for (const KVTBanner &link : links)
        urls << link.imageUrl;
    return urls;
}
