/*
 * Drives the get-code button through three states: usable (image shown, enabled), waiting after
 * start (disabled on the countdown background) and counting after succeeded (image cleared, title
 * showing seconds left). A RepeatingTicker made for each countdown calls timeFireMethod every
 * second until the count drops below 1, when the button is usable again. A token moved on by start
 * and stop lets callers drop answers to older requests.
 */
#include "ui/VerificationCodeCountdown.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/RepeatingTicker.h"

namespace {
const QString kUsableImage = QStringLiteral("login@2_60");
const QString kCountingBackground = QStringLiteral("login@2_62");
} // namespace

VerificationCodeCountdown::VerificationCodeCountdown(ImageButton *button, QObject *owner)
    : QObject(owner)
    , m_button(button)
{
    if (m_button) {
        // Never holds focus: disabled at once when tapped, it would hand
        // focus on to whichever field comes next.
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->setTitleHiddenByImage(true);
        m_button->setImage(NamedImage::pixmap(kUsableImage));
        m_button->setEnabled(true);
    }
}

// No ticker is made here; counting begins only with succeeded.
quint64 VerificationCodeCountdown::start()
{
    if (m_button) {
        m_button->setEnabled(false);
        m_button->setDisabledBackgroundImage(NamedImage::pixmap(kCountingBackground));
    }
    m_seconds = kSeconds;
    // Pre-increment: the first request gets token 1, and each later start or stop moves it on, so
    // every earlier token fails isCurrent.
    return ++m_token;
}

void VerificationCodeCountdown::succeeded()
{
    m_seconds = kSeconds;
    // Never two tickers: a second one would count twice as fast.
    dropTicker();
    m_ticker = RepeatingTicker::create(this);
    connect(m_ticker, &RepeatingTicker::tick, this, &VerificationCodeCountdown::timeFireMethod);
    m_ticker->start(1000);
    if (m_button) {
        m_button->setEnabled(false);
        m_button->setDisabledBackgroundImage(NamedImage::pixmap(kCountingBackground));
        m_button->setImage(QPixmap());
    }
    // The first step runs at once, so the title reads 89 immediately: 90 becomes 89.
    timeFireMethod();
}

void VerificationCodeCountdown::timeFireMethod()
{
    --m_seconds;
    // After 89 steps m_seconds reaches 0 and the countdown ends; 0 never appears in the title.
    if (m_seconds < 1) {
        dropTicker();
        SetVerifiCodeButtonWhenReGet();
        return;
    }
    if (m_button)
        m_button->setText(QStringLiteral("重新获取(%1)").arg(m_seconds));
}

void VerificationCodeCountdown::SetVerifiCodeButtonWhenReGet()
{
    if (m_button) {
        m_button->setImage(NamedImage::pixmap(kUsableImage));
        m_button->setEnabled(true);
    }
    m_seconds = kSeconds;
}

void VerificationCodeCountdown::stop()
{
    ++m_token;
    dropTicker();
    SetVerifiCodeButtonWhenReGet();
}

void VerificationCodeCountdown::dropTicker()
{
    if (!m_ticker)
        return;
    m_ticker->stop();
    // Disconnected as well as stopped, so the ticker, which lives on until deleteLater runs, can
    // no longer call timeFireMethod.
    m_ticker->disconnect(this);
    m_ticker->deleteLater();
    m_ticker = nullptr;
}
