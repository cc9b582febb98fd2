#pragma once

#include "mall/product/KVTProductOption.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// What a tappable region of a painted row carries to its handler: the row's
// place (the mall home's blocks), or the option row's title ("颜色", "尺寸",
// "规格", "图案") and the option it stands for (the product page).
struct KVTIndexPathButton
{
    Q_GADGET
    Q_PROPERTY(int section MEMBER section)
    Q_PROPERTY(int row MEMBER row)
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(KVTProductOption selectDict MEMBER selectDict)

public:
    int section = -1;
    int row = -1;
    QString category;
    KVTProductOption selectDict;

    bool operator==(const KVTIndexPathButton &) const = default;
};
