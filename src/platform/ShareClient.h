#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// Social sharing. Configured with the deployment keys at launch; targets
// whose application is not installed are hidden. No social application
// exists on a desktop: e-mail and SMS go to the desktop's own handlers as
// "mailto:" and "sms:" addresses, the social targets to a handler that a
// test (or a later platform) provides.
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

    // What one target shares besides the sheet's text and image.
    struct Content
    {
        QString link;
        QString title;
        bool operator==(const Content &) const = default;
    };
    // Per-target content; a target never set shares neither link nor title.
    void setContent(Target target, const Content &content);
    void setLink(Target target, const QString &link);
    void setTitle(Target target, const QString &title);
    Content content(Target target) const;
    void clearContents();

    // The caller's own item of the sheet (the copy-link item); the client
    // shows it under the CopyLink target and runs the handler when picked.
    struct CustomPlatform
    {
        QString name;  // e.g. "CustomPlatform"
        QString title; // shown on the sheet
        QString image; // named image
        std::function<void()> handler;
    };
    void setCustomPlatform(const CustomPlatform &platform);
    std::optional<CustomPlatform> customPlatform() const;

    // The target names the client knows, in order.
    void setPlatformNames(const QList<Target> &targets) { m_platformNames = targets; }
    QList<Target> platformNames() const { return m_platformNames; }

    // Finish of a share: 200 when the target took it, then the target.
    using Finish = std::function<void(int responseCode, Target target)>;

    // A sheet with the share text, the image (none when null) and the
    // targets in the caller's order, less those hidden as not installed
    // (and CopyLink while no custom item is set). Picking a target shares
    // to it (shareTo). Does not block.
    QWidget *presentSnsIconSheetView(QWidget *host, const QString &appKey, const QString &shareText,
                                     const QPixmap &shareImage, const QList<Target> &targets, Finish finish);
    // The targets such a sheet offers.
    QList<Target> offeredTargets(const QList<Target> &targets) const;

    struct Share
    {
        Target target = CopyLink;
        QString text;
        Content content;
        bool hasImage = false;
    };
    // Shares to one target: e-mail opens "mailto:" (subject the title, body
    // the text), SMS "sms:" (body the text); a social target goes to the
    // social handler; CopyLink runs the custom item's handler and reports
    // nothing. finish gets 200 only when the address or the application
    // was taken.
    void shareTo(Target target, const QString &shareText, const QPixmap &shareImage, const Finish &finish);
    // The last share made (not the custom item), for tests and diagnostics.
    std::optional<Share> lastShare() const { return m_lastShare; }

    // Hands a share to an installed social application; answers whether it
    // took it. Without one, social shares fail.
    using SocialHandler = std::function<bool(const Share &share)>;
    void setSocialHandler(SocialHandler handler) { m_socialHandler = std::move(handler); }

    // The addresses e-mail and SMS shares open.
    static QUrl mailUrl(const QString &subject, const QString &body);
    static QUrl smsUrl(const QString &body);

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
    QMap<Target, Content> m_contents;
    std::optional<CustomPlatform> m_custom;
    QList<Target> m_platformNames;
    std::optional<Share> m_lastShare;
    SocialHandler m_socialHandler;
};
