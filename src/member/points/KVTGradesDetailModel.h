#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// One movement of the member's points; `lx` is its kind ("收入", "支出",
// "扣减" or another the service may send).
struct KVTGradesDetailModel
{
    Q_GADGET
    Q_PROPERTY(QString lx MEMBER lx)
    Q_PROPERTY(QString point MEMBER point)
    Q_PROPERTY(QString pointremark MEMBER pointremark)
    Q_PROPERTY(QString acountdate MEMBER acountdate)

public:
    QString lx;
    QString point;
    QString pointremark;
    QString acountdate;

    static KVTGradesDetailModel fromJson(const QJsonObject &object);

    bool operator==(const KVTGradesDetailModel &) const = default;
};

Q_DECLARE_METATYPE(KVTGradesDetailModel)
