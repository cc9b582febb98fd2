/*
 * Reads one product variant from a service answer and empties it again. JsonMapper fills the
 * record first, then each of the five option fields goes through fillField. So an option key
 * holding an object replaces that option, null empties it, and a missing key keeps the old one.
 */
#include "mall/product/KVTSecondProductModel.h"

#include "service/JsonMapper.h"

void KVTSecondProductModel::fill(const QJsonObject &object)
{
    JsonMapper::fill(*this, object);
    // Options are replaced whole, never merged with the previous variant's.
    KVTProductOption::fillField(color, object, QStringLiteral("color"));
    KVTProductOption::fillField(standard, object, QStringLiteral("standard"));
    KVTProductOption::fillField(pattern, object, QStringLiteral("pattern"));
    KVTProductOption::fillField(discountPoints, object, QStringLiteral("discountPoints"));
    KVTProductOption::fillField(pSize, object, QStringLiteral("pSize"));
}

KVTSecondProductModel KVTSecondProductModel::fromJson(const QJsonObject &object)
{
    KVTSecondProductModel model;
    model.fill(object);
    return model;
}

// favorited is the only field kept. The three texts become empty rather than null, while the
// options become null options, for which isEmpty() is true.
void KVTSecondProductModel::clearData()
{
    points = QStringLiteral("");
    productDetailId = QStringLiteral("");
    leftNum = QStringLiteral("");
    color = KVTProductOption();
    standard = KVTProductOption();
    pattern = KVTProductOption();
    discountPoints = KVTProductOption();
    pSize = KVTProductOption();
}
