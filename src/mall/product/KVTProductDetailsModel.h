#pragma once

#include "mall/product/KVTSecondProductModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The header of a product page. Only the properties are read from answers;
// the variants and the pictures are set by the page.
struct KVTProductDetailsModel
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString ProductNormURL MEMBER ProductNormURL)
    Q_PROPERTY(QString productDepictURL MEMBER productDepictURL)

public:
    QString name;
    QString productId;
    // "5" means the product can be exchanged.
    QString status;
    QList<KVTSecondProductModel> listArray;
    // Picture dictionaries, each with a "picUrl".
    QJsonArray picsList;
    QString ProductNormURL;   // parameters page
    QString productDepictURL; // description page

    void fill(const QJsonObject &object);
    static KVTProductDetailsModel fromJson(const QJsonObject &object);

    // The "picUrl" texts of picsList in order; entries without one are skipped.
    QStringList picUrls() const;

    bool operator==(const KVTProductDetailsModel &) const = default;
};
