#pragma once

#include <QObject>
#include <QPointer>

class ImageButton;
class RepeatingTicker;

// The get-code button's countdown, shared by every screen that asks for an
// SMS verification code. The button shows the image "login@2_60" (its own
// caption) while usable; while counting down it is disabled on the
// "login@2_62" background and its title reads "重新获取(N)".
//
// One ticker at a time, owned here and so by the screen that owns this
// object: it dies with the screen. Every start and stop makes the request
// of the code before it stale (see isCurrent()).
class VerificationCodeCountdown : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSeconds = 90;

    // The button gets the usable look at once.
    VerificationCodeCountdown(ImageButton *button, QObject *owner);

    ImageButton *button() const { return m_button; }
    int seconds() const { return m_seconds; }
    bool isRunning() const { return m_ticker != nullptr; }

    // Before the code is asked for: the button is disabled on its
    // countdown background. Answers the token of this request.
    quint64 start();
    // Whether an answer for the request of token still counts.
    bool isCurrent(quint64 token) const { return token == m_token; }
    // The code was sent: counts down from 89 at once, one step a second.
    void succeeded();
    // One step; at 0 the ticker stops and the button is usable again.
    void timeFireMethod();
    // The button is usable again (title left as it was, under the image).
    void SetVerifiCodeButtonWhenReGet();
    // Stops and drops the ticker and resets the button; answers still out
    // no longer count.
    void stop();

private:
    void dropTicker();

    QPointer<ImageButton> m_button;
    RepeatingTicker *m_ticker = nullptr;
    int m_seconds = kSeconds;
    quint64 m_token = 0;
};
