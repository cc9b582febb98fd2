/*
 * Holds the share settings: the keys of the social targets, the hidden targets, the content for
 * each target and an optional custom item. A sheet built on the platform ActionSheet lists the
 * targets, and picking a row calls shareTo. That opens a mail or SMS address, runs the custom
 * handler for CopyLink, or passes a Share record to the social handler, then reports the outcome
 * to finish. shared() returns the client given to setShared while it lives, otherwise one made on
 * first use.
 */
#include "platform/ShareClient.h"

#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/NamedImage.h"
#include "platform/UrlOpener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcShare, "kvt.share")

namespace {
// Held by QPointer, so once a client set through setShared is destroyed, shared() returns the
// fallback.
QPointer<ShareClient> &current()
{
    static QPointer<ShareClient> client;
    return client;
}

const QList<ShareClient::Target> kAllTargets = {
    ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQ,  ShareClient::Qzone,
    ShareClient::Sina,          ShareClient::Email,          ShareClient::Sms, ShareClient::CopyLink,
};

struct SheetItem
{
    ShareClient::Target target;
    QString title;
    QString image;
};

// The sheet's head: what is shared, above the targets.
QWidget *shareHeader(const QString &text, const QPixmap &image)
{
    auto *header = new QWidget;
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(15, 12, 15, 12);
    auto *title = new QLabel(QStringLiteral("分享到"), header);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { color: #999999; font-size: 13px; }"));
    layout->addWidget(title);
    // The text row is added only when there is text or an image. With neither, the header holds
    // just the centred title. The image is scaled to fit 48 by 48, keeping its aspect ratio.
    if (!text.isEmpty() || !image.isNull()) {
        auto *row = new QHBoxLayout;
        if (!image.isNull()) {
            auto *picture = new QLabel(header);
            picture->setObjectName(QStringLiteral("shareImage"));
            picture->setPixmap(image.scaled(QSize(48, 48), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture->setFixedSize(48, 48);
            row->addWidget(picture);
        }
        auto *label = new QLabel(text, header);
        label->setObjectName(QStringLiteral("shareText"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("QLabel { color: #666666; font-size: 13px; }"));
        row->addWidget(label, 1);
        layout->addLayout(row);
    }
    return header;
}

// The platform's action sheet with one row per target.
QWidget *showSheet(QWidget *host, const QString &text, const QPixmap &image, const QList<SheetItem> &items,
                   std::function<void(ShareClient::Target)> picked)
{
    QStringList titles;
    for (const SheetItem &item : items)
        titles << item.title;
    auto *sheet = new ActionSheet(titles, host, shareHeader(text, image));
    sheet->setObjectName(QStringLiteral("shareSheet"));
    sheet->cancelButton()->setObjectName(QStringLiteral("shareCancel"));
    for (int i = 0; i < items.size(); ++i) {
        QPushButton *row = sheet->rowButton(i);
        // The object name carries the target's integer value, so each row can be found by its
        // target.
        row->setObjectName(QStringLiteral("shareTarget%1").arg(int(items.at(i).target)));
        // An icon is set only for a named image that exists; the other rows show only text.
        if (!items.at(i).image.isEmpty() && NamedImage::exists(items.at(i).image)) {
            row->setIcon(NamedImage::icon(items.at(i).image));
            row->setIconSize(QSize(24, 24));
        }
    }
    // The sheet is the connection's context, so the lambda goes with it. items is captured by
    // value, so the index still maps to a target after the caller's list is gone.
    QObject::connect(sheet, &ActionSheet::rowClicked, sheet, [items, picked = std::move(picked)](int index) {
        if (picked)
            picked(items.at(index).target);
    });
    return sheet;
}
} // namespace

// The default probe reports every target as not installed, so hideNotInstallPlatforms hides each
// target it is given until a real probe is set.
ShareClient::ShareClient(QObject *parent)
    : QObject(parent)
    , m_probe([](Target) { return false; })
{
}

ShareClient *ShareClient::shared()
{
    static auto *fallback = new ShareClient; // lives with the process
    return current() ? current().data() : fallback;
}

void ShareClient::setShared(ShareClient *client)
{
    current() = client;
}

// Keys and secrets stay out of the log; only which clients are set up.
void ShareClient::setAppKey(const QString &appKey)
{
    m_appKey = appKey;
}

void ShareClient::setWXAppId(const QString &appId, const QString &appSecret, const QString &url)
{
    m_wechatAppId = appId;
    m_wechatSecret = appSecret;
    m_webUrl = url;
    qCDebug(lcShare) << "WeChat configured";
}

void ShareClient::setQQWithAppId(const QString &appId, const QString &appKey, const QString &url)
{
    m_qqAppId = appId;
    m_qqAppKey = appKey;
    m_webUrl = url;
    qCDebug(lcShare) << "QQ configured";
}

void ShareClient::setSinaSSOWithRedirectURL(const QString &appKey, const QString &appSecret, const QString &redirectUrl)
{
    m_weiboAppKey = appKey;
    m_weiboSecret = appSecret;
    m_weiboRedirect = redirectUrl;
    qCDebug(lcShare) << "Weibo configured";
}

bool ShareClient::isConfigured(Target target) const
{
    // Mail, SMS and CopyLink need no keys and always count as configured. The social targets count
    // once their id or key is non-empty.
    switch (target) {
    case WechatSession:
    case WechatTimeline:
        return !m_wechatAppId.isEmpty();
    case QQ:
    case Qzone:
        return !m_qqAppId.isEmpty();
    case Sina:
        return !m_weiboAppKey.isEmpty();
    case Email:
    case Sms:
    case CopyLink:
        return true;
    }
    return false;
}

void ShareClient::setInstalledProbe(InstalledProbe probe)
{
    // An empty probe is replaced by the all-false one, so m_probe can always be called.
    m_probe = probe ? std::move(probe) : InstalledProbe([](Target) { return false; });
}

void ShareClient::hideNotInstallPlatforms(const QList<Target> &targets)
{
    for (Target target : targets) {
        // The probe is asked once per listed target. A target not installed is added to m_hidden
        // once; an installed one is removed, so a later call can show it again. Targets that are
        // not listed keep their state.
        const bool installed = m_probe(target);
        if (!installed && !m_hidden.contains(target))
            m_hidden.append(target);
        else if (installed)
            m_hidden.removeAll(target);
    }
    qCDebug(lcShare) << "hidden targets:" << m_hidden;
}

QList<ShareClient::Target> ShareClient::visibleTargets() const
{
    QList<Target> visible;
    for (Target target : kAllTargets)
        if (!m_hidden.contains(target))
            visible.append(target);
    return visible;
}

QString ShareClient::titleOf(Target target)
{
    switch (target) {
    case WechatSession: return QStringLiteral("微信好友");
    case WechatTimeline: return QStringLiteral("朋友圈");
    case QQ: return QStringLiteral("QQ");
    case Qzone: return QStringLiteral("QQ空间");
    case Sina: return QStringLiteral("新浪微博");
    case Email: return QStringLiteral("邮件");
    case Sms: return QStringLiteral("短信");
    case CopyLink: return QStringLiteral("复制链接");
    }
    return {};
}

bool ShareClient::handleOpenURL(const QUrl &url)
{
    // Each social application answers on a scheme made from its key.
    const QString scheme = url.scheme();
    const auto is = [&scheme](const QString &expected) {
        return !expected.isEmpty() && scheme.compare(expected, Qt::CaseInsensitive) == 0;
    };
    // Example: with an id of 123 the scheme tencent123 matches, in any letter case. is() rejects
    // an empty expected scheme, but a prefixed one is never empty, so the explicit checks keep a
    // bare prefix from matching when no id or key is set.
    const bool handled = is(m_wechatAppId) || (!m_qqAppId.isEmpty() && is(QStringLiteral("tencent") + m_qqAppId))
        || (!m_weiboAppKey.isEmpty() && is(QStringLiteral("wb") + m_weiboAppKey));
    qCDebug(lcShare) << "incoming address" << (handled ? "answered" : "not ours");
    return handled;
}

QWidget *ShareClient::showShareSheet(QWidget *host, std::function<void(Target)> picked)
{
    // Without a host the key window is used; with neither, no sheet is made and nullptr is
    // returned.
    if (!host)
        host = AppWindow::keyWindow();
    if (!host)
        return nullptr;
    QList<SheetItem> items;
    for (Target target : visibleTargets())
        items.append({target, titleOf(target), QString()});
    return showSheet(host, QString(), QPixmap(), items, std::move(picked));
}

void ShareClient::setContent(Target target, const Content &content)
{
    m_contents.insert(target, content);
}

void ShareClient::setLink(Target target, const QString &link)
{
    // operator[] makes an empty Content for a target that has none yet, then fills this one field;
    // the others keep their values.
    m_contents[target].link = link;
}

void ShareClient::setTitle(Target target, const QString &title)
{
    m_contents[target].title = title;
}

ShareClient::Content ShareClient::content(Target target) const
{
    return m_contents.value(target);
}

void ShareClient::clearContents()
{
    m_contents.clear();
}

void ShareClient::setCustomPlatform(const CustomPlatform &platform)
{
    m_custom = platform;
}

std::optional<ShareClient::CustomPlatform> ShareClient::customPlatform() const
{
    return m_custom;
}

QList<ShareClient::Target> ShareClient::offeredTargets(const QList<Target> &targets) const
{
    QList<Target> offered;
    for (Target target : targets) {
        // Drops hidden and repeated targets, keeping the first place each appears. CopyLink is
        // offered only when a custom item is set, because its row shows that item's title and
        // image.
        if (m_hidden.contains(target) || offered.contains(target))
            continue;
        if (target == CopyLink && !m_custom)
            continue;
        offered.append(target);
    }
    return offered;
}

QWidget *ShareClient::presentSnsIconSheetView(QWidget *host, const QString &appKey, const QString &shareText,
                                              const QPixmap &shareImage, const QList<Target> &targets, Finish finish)
{
    if (!host)
        host = AppWindow::keyWindow();
    if (!host)
        return nullptr;
    // A different key is only logged and the sheet is still shown. An empty key on either side
    // skips the check.
    if (!appKey.isEmpty() && !m_appKey.isEmpty() && appKey != m_appKey)
        qCWarning(lcShare) << "share sheet asked with another application key";
    QList<SheetItem> items;
    for (Target target : offeredTargets(targets)) {
        if (target == CopyLink)
            items.append({target, m_custom->title, m_custom->image});
        else
            items.append({target, titleOf(target), QString()});
    }
    // The sheet can outlive this client, so the pick checks self before sharing. Text, image and
    // finish are copied into the lambda.
    QPointer<ShareClient> self(this);
    return showSheet(host, shareText, shareImage, items,
                     [self, shareText, shareImage, finish = std::move(finish)](Target target) {
                         if (self)
                             self->shareTo(target, shareText, shareImage, finish);
                     });
}

QUrl ShareClient::mailUrl(const QString &subject, const QString &body)
{
    // Percent-encoding plus strict parsing keeps spaces or & in the text from breaking the query;
    // e.g. a subject of "a b" becomes subject=a%20b.
    return QUrl::fromEncoded("mailto:?subject=" + QUrl::toPercentEncoding(subject) + "&body="
                                 + QUrl::toPercentEncoding(body),
                             QUrl::StrictMode);
}

QUrl ShareClient::smsUrl(const QString &body)
{
    return QUrl::fromEncoded("sms:?body=" + QUrl::toPercentEncoding(body), QUrl::StrictMode);
}

void ShareClient::shareTo(Target target, const QString &shareText, const QPixmap &shareImage, const Finish &finish)
{
    // For CopyLink no Share record is made and finish is not called.
    if (target == CopyLink) {
        // The caller's own item: its handler does the work, no share is made.
        if (m_custom && m_custom->handler)
            m_custom->handler();
        return;
    }
    Share share;
    share.target = target;
    share.text = shareText;
    share.content = content(target);
    share.hasImage = !shareImage.isNull();
    // Recorded as the last share even when nothing takes it.
    m_lastShare = share;
    bool taken = false;
    switch (target) {
    case Email:
        taken = UrlOpener::openURL(mailUrl(share.content.title, shareText));
        break;
    case Sms:
        taken = UrlOpener::openURL(smsUrl(shareText));
        break;
    default:
        // Without a social handler the share counts as not taken.
        taken = m_socialHandler && m_socialHandler(share);
        break;
    }
    qCDebug(lcShare) << "share to" << target << (taken ? "taken" : "not taken");
    // finish gets 200 when the target took the share and 500 otherwise, together with the target.
    if (finish)
        finish(taken ? 200 : 500, target);
}
