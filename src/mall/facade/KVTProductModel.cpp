/*
 * Implements the product record: filling from JSON through JsonMapper, two factories, and
 * forwarding of timer calls to the countdown made in the constructor. Every countdown call goes to
 * that one shared object, so any copy of a record drives the same countdown. Equality compares the
 * ten text fields.
 */
#include "mall/facade/KVTProductModel.h"

#include "service/JsonMapper.h"

KVTProductModel::KVTProductModel()
    : m_countdown(KVTProductCountdown::create())
{
}

void KVTProductModel::fill(const QJsonObject &object)
{
    JsonMapper::fill(*this, object);
}

KVTProductModel KVTProductModel::fromJson(const QJsonObject &object)
{
    // Starts from a default record so the countdown exists before the keys are filled.
    KVTProductModel model;
    model.fill(object);
    return model;
}

KVTProductModel KVTProductModel::reference(const QString &productid)
{
    KVTProductModel model;
    model.productid = productid;
    return model;
}

void KVTProductModel::addTimer() const
{
    // Passes currentTime and endTime as they stand, so currentTime has to be set before this call.
    m_countdown->addTimer(currentTime, endTime);
}

void KVTProductModel::startTimes() const
{
    m_countdown->startTimes();
}

void KVTProductModel::pauseTime() const
{
    m_countdown->pauseTime();
}

void KVTProductModel::stopTime() const
{
    m_countdown->stopTime();
}

StyledLabel *KVTProductModel::label() const
{
    return m_countdown->label();
}

void KVTProductModel::setLabel(StyledLabel *label) const
{
    m_countdown->setLabel(label);
}

bool KVTProductModel::operator==(const KVTProductModel &other) const
{
    // currentTime is compared too, so the same product taken from answers with different service
    // clocks compares unequal.
    return score == other.score && productid == other.productid && endTime == other.endTime
        && leftNum == other.leftNum && pic1url == other.pic1url && startTime == other.startTime
        && name == other.name && pic2url == other.pic2url && title == other.title
        && currentTime == other.currentTime;
}
