#pragma once

#include <QString>
#include <functional>

class FormParameters;
class KVTBaseViewController;
class VerificationCodeCountdown;

// Asking the service to send a verification code, as every screen with a
// get-code button does: the countdown starts at once, a sent code keeps it
// running ("验证码发送成功!"), anything else makes the button usable again
// and is told to the member. Answers to a superseded request are dropped.
class VerificationCodeRequest
{
public:
    // A refusal the screen handles itself (true) instead of the plain toast.
    using Refusal = std::function<bool(qint64 errorCode, const QString &message)>;

    // settled runs on every answer or failure, stale ones included.
    static void send(KVTBaseViewController *screen, VerificationCodeCountdown *countdown, const FormParameters &form,
                     std::function<void()> settled = {}, Refusal refusal = {});
};
