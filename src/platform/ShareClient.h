#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Social sharing. Configured with the deployment keys at launch; targets
// whose application is not installed are hidden. Nothing leaves the
// machine: a share only reports the chosen target.
class ShareClient : public QObject
{
    Q_OBJECT
public:
    enum Target { WechatSession, WechatTimeline, QQ, Qzone, Sina, Email, Sms, CopyLink };
    Q_ENUM(Target)

    // Whether the application behind a target is installed.
    using InstalledProbe = std::function<bool(Target)>;

    explicit ShareClient(QObject *parent = nullptr);

    static ShareClient *shared();
    // Replaces the shared client (not owned); nullptr restores the default.
    static void setShared(ShareClient *client);

    void setAppKey(const QString &appKey);
    void setWXAppId(const QString &appId, const QString &appSecret, const QString &url);
    void setQQWithAppId(const QString &appId, const QString &appKey, const QString &url);
    void setSinaSSOWithRedirectURL(const QString &appKey, const QString &appSecret, const QString &redirectUrl);
    bool isConfigured(Target target) const;

    // The default probe finds none of the social applications installed.
    void setInstalledProbe(InstalledProbe probe);
    // Hides the given targets whose application the probe does not find.
    void hideNotInstallPlatforms(const QList<Target> &targets);
    QList<Target> visibleTargets() const;
    static QString titleOf(Target target);

    // An address the app was opened with: true when it is the answer of
    // one of the configured social applications.
    virtual bool handleOpenURL(const QUrl &url);

    // A bottom sheet of the visible targets over host; picked runs with the
    // chosen target after the sheet has closed. Does not block.
    QWidget *showShareSheet(QWidget *host, std::function<void(Target)> picked);

private:
    QString m_appKey;
    QString m_wechatAppId;
    QString m_wechatSecret;
    QString m_qqAppId;
    QString m_qqAppKey;
    QString m_weiboAppKey;
    QString m_weiboSecret;
    QString m_webUrl;
    QString m_weiboRedirect;
    InstalledProbe m_probe;
    QList<Target> m_hidden;
};
