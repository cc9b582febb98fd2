#pragma once

#include <QObject>
#include <QString>

// One news type: the code sent as "type" and the name on its tab.
struct KVTNewsTypeModel
{
    Q_GADGET
    Q_PROPERTY(QString typeValue MEMBER typeValue)
    Q_PROPERTY(QString newsType MEMBER newsType)

public:
    QString typeValue;
    QString newsType;

    bool operator==(const KVTNewsTypeModel &) const = default;
};
