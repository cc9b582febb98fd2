#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Remote notifications. This desktop has no notification service, so the
// default client answers every registration with a failure (queued, as the
// system would); tests replace it or hand in a device token themselves.
class PushClient : public QObject
{
    Q_OBJECT
public:
    enum NotificationType { Badge = 0x1, Sound = 0x2, Alert = 0x4 };
    Q_DECLARE_FLAGS(NotificationTypes, NotificationType)

    struct Action
    {
        QString identifier;
        QString title;
        bool runsInForeground = true;
        bool authenticationRequired = false;
        bool destructive = false;
        bool operator==(const Action &) const = default;
    };

    struct Category
    {
        QString identifier;
        QList<Action> actions;
        bool operator==(const Category &) const = default;
    };

    struct Registration
    {
        NotificationTypes types;
        // Empty for the old registration, which knows no categories.
        QList<Category> categories;
        bool operator==(const Registration &) const = default;
    };

    explicit PushClient(QObject *parent = nullptr);

    static PushClient *shared();
    // Replaces the shared client (not owned); nullptr restores the default.
    static void setShared(PushClient *client);

    // Records the registration, then asks the system for a device token.
    void registerForRemoteNotifications(const Registration &registration);
    QList<Registration> registrations() const { return m_registrations; }

    bool isLogEnabled() const { return m_logEnabled; }
    void setLogEnabled(bool enabled) { m_logEnabled = enabled; }

    virtual void registerDeviceToken(const QByteArray &deviceToken);
    QByteArray deviceToken() const { return m_deviceToken; }
    virtual void didReceiveRemoteNotification(const QVariantMap &userInfo);
    QList<QVariantMap> receivedNotifications() const { return m_notifications; }

Q_SIGNALS:
    void didRegisterWithDeviceToken(const QByteArray &deviceToken);
    void didFailToRegister(const QString &error);

protected:
    // Answers with one of the two signals, later. The default fails.
    virtual void requestDeviceToken();

private:
    QList<Registration> m_registrations;
    QByteArray m_deviceToken;
    QList<QVariantMap> m_notifications;
    bool m_logEnabled = true;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PushClient::NotificationTypes)
