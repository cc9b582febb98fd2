#include "GestureSession.h"

#include "AccountSession.h"
#include "FakeService.h"
#include "account/gesture/GesturePatternDigest.h"
#include "platform/DelayedStep.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"

#include <QSettings>

const QString &GestureSession::uid()
{
    static const QString id = QStringLiteral("u1001");
    return id;
}

bool GestureSession::start(FakeService &service)
{
    if (!service.isListening())
        return false;
    service.useAsServiceBase();
    DelayedStep::setDelayOverrideForTesting(0);
    return true;
}

void GestureSession::reset(FakeService &service, const QString &device)
{
    service.reset();
    AppConfig::shared().userDefaults()->clear();
    AccountSession::reset(QStringLiteral("stored-token"), device, uid());
}

void GestureSession::storeMember(const QString &pattern, bool lockOn, const QString &mobile)
{
    KVTSetting setting;
    setting.user().uid = uid();
    setting.user().mobile = mobile;
    setting.setGesturePassword(pattern.isEmpty() ? QString() : GesturePatternDigest::digest(pattern));
    setting.setIsOpenGesture(lockOn);
    setting.save();
}
