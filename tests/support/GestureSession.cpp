/*
 * Prepares the app state that gesture-lock tests run against. start makes the fake service the
 * service base and zeroes step delays; reset clears the service, the stored defaults and the
 * login; storeMember writes the fixed uid's settings record with the pattern's digest. drawOn then
 * feeds dot centres to the grid's touch handlers, as a finger would.
 */
#include "GestureSession.h"

#include "AccountSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "account/gesture/GesturePatternDigest.h"
#include "account/gesture/GestureViewController.h"
#include "account/gesture/PCCircle.h"
#include "account/gesture/PCCircleView.h"
#include "platform/DelayedStep.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"

#include <QFile>
#include <QPointer>
#include <QRectF>

const QString &GestureSession::uid()
{
    static const QString id = QStringLiteral("u1001");
    return id;
}

bool GestureSession::start(FakeService &service)
{
    // Nothing is changed when the service is not listening.
    if (!service.isListening())
        return false;
    service.useAsServiceBase();
    DelayedStep::setDelayOverrideForTesting(0);
    return true;
}

void GestureSession::reset(FakeService &service, const QString &device)
{
    service.reset();
    QFile::remove(AppConfig::shared().dataDir() + QStringLiteral("/defaults.ini"));
    AccountSession::reset(QStringLiteral("stored-token"), device, uid());
}

void GestureSession::storeMember(const QString &pattern, bool lockOn, const QString &mobile)
{
    KVTSetting setting;
    setting.user().uid = uid();
    setting.user().mobile = mobile;
    // An empty pattern stores a null string, not a digest of nothing.
    setting.setGesturePassword(pattern.isEmpty() ? QString() : GesturePatternDigest::digest(pattern));
    setting.setIsOpenGesture(lockOn);
    setting.save();
}

void GestureSession::drawOn(GestureViewController *screen, const QString &tags)
{
    PCCircleView *grid = screen->lockView;
    // Tag '3' has digitValue 3, so it takes circles().at(2), the third dot, and touches the centre
    // of its geometry.
    const auto centre = [grid](QChar c) { return QRectF(grid->circles().at(c.digitValue() - 1)->geometry()).center(); };
    grid->touchesBegan(centre(tags.at(0)));
    for (qsizetype i = 1; i < tags.size(); ++i)
        grid->touchesMoved(centre(tags.at(i)));
    // The grid may go with its screen while it reports.
    QPointer<PCCircleView> alive(grid);
    grid->touchesEnded();
    if (alive)
        GuiFixture::settle(); // the delayed reset, cut to nothing
}
