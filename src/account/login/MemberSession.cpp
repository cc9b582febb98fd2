/*
 * Turns a login answer's data into a KVTUser and makes its uid the saved session uid. The record
 * is saved in that uid's settings, and the gesture try count for that uid is reset.
 */
#include "account/login/MemberSession.h"

#include "account/gesture/GestureTryCounter.h"
#include "service/JsonMapper.h"
#include "service/KVTSetting.h"
#include "service/KVTUser.h"
#include "service/KVTUserModel.h"

#include <QJsonObject>

void MemberSession::store(const QJsonObject &data)
{
    const auto user = JsonMapper::fromJson<KVTUser>(data);
    KVTUserModel *session = KVTUserModel::sharedUserModel();
    session->setUid(user.uid);
    KVTUserModel::saveModel(session);
    auto setting = KVTSetting::userSettingWithUid(user.uid);
    setting->setUser(user);
    setting->save();
    // Proving the password gives the gesture all its tries again.
    GestureTryCounter::reset(user.uid);
}
