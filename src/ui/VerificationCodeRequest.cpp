/*
 * Posts the form to the phoneTest path and ties the answer to the countdown: start runs before the
 * request, a success hands over to succeeded, and a refusal or transport failure makes the button
 * usable again with a toast.
 */
#include "ui/VerificationCodeRequest.h"

#include "platform/ImageButton.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTBaseViewController.h"
#include "ui/VerificationCodeCountdown.h"

#include <QJsonObject>

void VerificationCodeRequest::send(KVTBaseViewController *screen, VerificationCodeCountdown *countdown,
                                   const FormParameters &form, std::function<void()> settled, Refusal refusal)
{
    // Both handlers capture this token; a later start or stop on the same countdown makes this
    // answer stale.
    const quint64 token = countdown->start();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("phoneTest")), form,
        [screen, countdown, token, settled, refusal](const QJsonObject &answer) {
            // settled runs before the staleness check, so the caller hears of every answer even
            // when the countdown has moved on.
            if (settled)
                settled();
            if (!countdown->isCurrent(token))
                return;
            const qint64 code = KVTExtension::errorCode(answer);
            // Error code 0 is the only success; any other code is a refusal.
            if (code == 0) {
                screen->makeToastTip(QStringLiteral("验证码发送成功!"));
                countdown->succeeded();
                return;
            }
            countdown->SetVerifiCodeButtonWhenReGet();
            const QString message = KVTExtension::errorMessage(answer);
            // The screen's refusal handler goes first; the plain toast shows only when there is
            // none or it returns false.
            if (!refusal || !refusal(code, message))
                screen->makeToastTip(message);
        },
        [screen, countdown, token, settled](const RequestError &) {
            if (settled)
                settled();
            if (!countdown->isCurrent(token))
                return;
            countdown->SetVerifiCodeButtonWhenReGet();
            screen->makeToastTip(KVTExtension::networkFailure());
        },
        screen);
}
