#include "platform/ShareClient.h"

#include "platform/AppWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcShare, "kvt.share")

namespace {
QPointer<ShareClient> &current()
{
    static QPointer<ShareClient> client;
    return client;
}

const QList<ShareClient::Target> kAllTargets = {
    ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQ,  ShareClient::Qzone,
    ShareClient::Sina,          ShareClient::Email,          ShareClient::Sms, ShareClient::CopyLink,
};

// Dims the host and closes on a tap outside its panel.
class ShareSheet : public QWidget
{
public:
    ShareSheet(QWidget *host, const QList<ShareClient::Target> &targets, std::function<void(ShareClient::Target)> picked)
        : QWidget(host)
    {
        setGeometry(host->rect());
        m_panel = new QWidget(this);
        m_panel->setAutoFillBackground(true);
        QPalette pal = m_panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_panel->setPalette(pal);

        auto *layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(15, 12, 15, 12);
        auto *title = new QLabel(QStringLiteral("分享到"), m_panel);
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        auto *grid = new QGridLayout;
        grid->setSpacing(10);
        int i = 0;
        for (ShareClient::Target target : targets) {
            auto *button = new QPushButton(ShareClient::titleOf(target), m_panel);
            button->setObjectName(QStringLiteral("shareTarget%1").arg(int(target)));
            button->setMinimumHeight(44);
            QObject::connect(button, &QPushButton::clicked, this, [this, target, picked] {
                close();
                if (picked)
                    picked(target);
            });
            grid->addWidget(button, i / 4, i % 4);
            ++i;
        }
        layout->addLayout(grid);
        auto *cancel = new QPushButton(QStringLiteral("取消"), m_panel);
        cancel->setObjectName(QStringLiteral("shareCancel"));
        cancel->setMinimumHeight(40);
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        layout->addWidget(cancel);

        const int height = m_panel->sizeHint().height();
        m_panel->setGeometry(0, rect().height() - height, rect().width(), height);
        setAttribute(Qt::WA_DeleteOnClose);
        AppWindow::markBlockingOverlay(this);
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_panel->geometry().contains(event->position().toPoint()))
            close();
    }

private:
    QWidget *m_panel = nullptr;
};
} // namespace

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
    m_probe = probe ? std::move(probe) : InstalledProbe([](Target) { return false; });
}

void ShareClient::hideNotInstallPlatforms(const QList<Target> &targets)
{
    for (Target target : targets) {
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
    const bool handled = is(m_wechatAppId) || (!m_qqAppId.isEmpty() && is(QStringLiteral("tencent") + m_qqAppId))
        || (!m_weiboAppKey.isEmpty() && is(QStringLiteral("wb") + m_weiboAppKey));
    qCDebug(lcShare) << "incoming address" << (handled ? "answered" : "not ours");
    return handled;
}

QWidget *ShareClient::showShareSheet(QWidget *host, std::function<void(Target)> picked)
{
    if (!host)
        host = AppWindow::keyWindow();
    if (!host)
        return nullptr;
    return new ShareSheet(host, visibleTargets(), std::move(picked));
}
