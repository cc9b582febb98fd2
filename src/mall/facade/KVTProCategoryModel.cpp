/*
 * Maps JSON keys onto the category's gadget properties, then sets categorypic by hand: null clears
 * it, an object replaces it, and anything else keeps the old value.
 */
#include "mall/facade/KVTProCategoryModel.h"

#include "service/JsonMapper.h"

void KVTProCategoryModel::fill(const QJsonObject &object)
{
    JsonMapper::fill(*this, object);
    const auto picture = object.constFind(QStringLiteral("categorypic"));
    if (picture == object.constEnd())
        return;
    if (picture->isNull())
        categorypic = QJsonObject();
    else if (picture->isObject())
        categorypic = picture->toObject();
}

KVTProCategoryModel KVTProCategoryModel::fromJson(const QJsonObject &object)
{
    KVTProCategoryModel model;
    model.fill(object);
    return model;
}
