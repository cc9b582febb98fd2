#include "platform/PushClient.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPush, "kvt.push")

namespace {
QPointer<PushClient> &current()
{
    static QPointer<PushClient> client;
    return client;
}

// Only recent notifications are kept; a long session must not grow without bound.
constexpr int kKeptNotifications = 50;
} // namespace

PushClient::PushClient(QObject *parent)
    : QObject(parent)
{
}

PushClient *PushClient::shared()
{
    static auto *fallback = new PushClient; // lives with the process
    return current() ? current().data() : fallback;
}

void PushClient::setShared(PushClient *client)
{
    current() = client;
}

void PushClient::registerForRemoteNotifications(const Registration &registration)
{
    m_registrations.append(registration);
    if (m_logEnabled)
        qCDebug(lcPush) << "registering for remote notifications," << registration.categories.size() << "categories";
    requestDeviceToken();
}

void PushClient::requestDeviceToken()
{
    // Nothing here can deliver remote notifications. The answer comes from
    // a timer, as the system's would, so it never holds up the first frame.
    QTimer::singleShot(0, this, [this] {
        Q_EMIT didFailToRegister(QStringLiteral("remote notifications are not available on this system"));
    });
}

void PushClient::registerDeviceToken(const QByteArray &deviceToken)
{
    m_deviceToken = deviceToken;
    if (m_logEnabled)
        qCDebug(lcPush) << "device token of" << deviceToken.size() << "bytes";
}

void PushClient::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    if (m_notifications.size() >= kKeptNotifications)
        m_notifications.removeFirst();
    m_notifications.append(userInfo);
    if (m_logEnabled)
        qCDebug(lcPush) << "notification with keys" << userInfo.keys();
}
