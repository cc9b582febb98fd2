#include "app/AppDelegate.h"

#include "app/KVTUpdateView.h"
#include "app/XSNewfeatController.h"
#include "platform/AdvertisingIdentifier.h"
#include "platform/AlertPanel.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppWindow.h"
#include "platform/BackgroundMonitor.h"
#include "platform/FileWriteQueue.h"
#include "platform/KeyboardManager.h"
#include "platform/MainScreen.h"
#include "platform/ProcessExit.h"
#include "platform/PushClient.h"
#include "platform/Screen.h"
#include "platform/ShareClient.h"
#include "platform/Storyboard.h"
#include "platform/UrlOpener.h"
#include "platform/WebAddress.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "service/UserDefaults.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QSettings>
#include <QSysInfo>
#include <QTimer>
#include <QVersionNumber>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDelegate, "kvt.delegate")

namespace {
QPointer<AppDelegate> &current()
{
    static QPointer<AppDelegate> delegate;
    return delegate;
}

// Black at 0.4 over the whole window; swallows taps meant for what is below.
class DimmingView : public QWidget
{
public:
    explicit DimmingView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("updateDimming"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, qRound(0.4 * 255)));
    }
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
};
} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    current() = this;
}

AppDelegate::~AppDelegate()
{
    if (KVTsessionMangger::onSessionEnded && current() == this)
        KVTsessionMangger::onSessionEnded = nullptr;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_window.reset();
}

AppDelegate *AppDelegate::shared()
{
    return current();
}

bool AppDelegate::didFinishLaunchingWithOptions()
{
    // Before this launch writes any record, in the same queue (off the main
    // thread while launch writes are held): copies a write cut short left
    // behind go, as they may hold the member record and its token.
    FileWriteQueue::run([dataDir = AppConfig::shared().dataDir()] { AppConfig::removeCutShortWrites(dataDir); });
    m_window = std::make_unique<AppWindow>();
    m_background = new BackgroundMonitor(this);
    m_background->watch(m_window.get());
    connect(m_background, &BackgroundMonitor::didEnterBackground, this, &AppDelegate::applicationDidEnterBackground);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // A session ended by the service drops whatever lock screen was up.
    KVTsessionMangger::onSessionEnded = [] {
        if (AppDelegate *delegate = AppDelegate::shared())
            delegate->setIsExist(true);
    };

    // Plain http is the service's contract; to another machine it carries
    // logins in the clear, which a deployment should know.
    if (const QString host = AppConfig::shared().cleartextServiceHost(); !host.isEmpty())
        qCWarning(lcDelegate).noquote() << "the service host" << host
                                        << "is reached over plain http: logins cross the network unencrypted;"
                                           " an https service base is supported and recommended";

    // The launch steps run in this order.
    m_isExist = true;
    checkVersion();
    m_setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
    const AppConfig &config = AppConfig::shared();
    const QString appKey = config.value(QStringLiteral("clients/appKey"));
    QString channel = config.value(QStringLiteral("clients/channel"));
    if (channel.isEmpty())
        channel = QStringLiteral("APP STORE");
    AnalyticsClient::shared()->start(appKey, 1, channel, AppConfig::shortVersion());
    // The answer comes later, through the two entries below.
    PushClient *push = PushClient::shared();
    connect(push, &PushClient::didRegisterWithDeviceToken, this,
            &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken);
    connect(push, &PushClient::didFailToRegister, this,
            &AppDelegate::didFailToRegisterForRemoteNotificationsWithError);
    PushClient::Registration registration;
    registration.types = PushClient::Badge | PushClient::Sound | PushClient::Alert;
    if (QVersionNumber::fromString(QSysInfo::productVersion()) >= QVersionNumber(8, 0)) {
        PushClient::Action accept{QStringLiteral("action1_identifier"), QStringLiteral("Accept"), true, false, false};
        PushClient::Action reject{QStringLiteral("action2_identifier"), QStringLiteral("Reject"), false, true, true};
        registration.categories = {{QStringLiteral("category1"), {accept, reject}}};
    }
    push->registerForRemoteNotifications(registration);
    push->setLogEnabled(false);
    // Social targets whose application is missing stay hidden.
    ShareClient *share = ShareClient::shared();
    const QString webUrl = config.value(QStringLiteral("clients/operatorUrl"));
    share->setAppKey(appKey);
    share->setWXAppId(config.value(QStringLiteral("clients/wechatAppId")),
                      config.value(QStringLiteral("clients/wechatAppSecret")), webUrl);
    share->setQQWithAppId(config.value(QStringLiteral("clients/qqAppId")),
                          config.value(QStringLiteral("clients/qqAppKey")), webUrl);
    share->setSinaSSOWithRedirectURL(config.value(QStringLiteral("clients/weiboAppKey")),
                                     config.value(QStringLiteral("clients/weiboAppSecret")),
                                     config.value(QStringLiteral("clients/weiboRedirectUrl")));
    share->hideNotInstallPlatforms({ShareClient::QQ, ShareClient::Qzone, ShareClient::WechatSession,
                                    ShareClient::WechatTimeline, ShareClient::Sina});
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_window->setPalette(palette);
    KeyboardManager::shared()->setEnabled(true);
    // The guide shows when no version was stored before.
    const QString stored = UserDefaults::stringForKey(QStringLiteral("version"));
    // Rewriting an equal value would only cost a disk sync at start-up.
    if (stored != AppConfig::shortVersion())
        UserDefaults::setString(QStringLiteral("version"), AppConfig::shortVersion());
    const bool showGuide = stored.isEmpty();
    // The lock replaces the guide when both apply.
    Screen *root = nullptr;
    if (lockApplies()) {
        m_isExist = false;
        root = makeGestureScreen(nullptr);
    } else if (showGuide) {
        root = new XSNewfeatController;
    }
    // The tab shell is made only when it is what shows: nothing is built
    // just to be dropped before the first frame.
    if (!root)
        root = Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Main"));
    m_window->setRootViewController(root);
    m_window->makeKeyAndVisible();
    return true;
}

bool AppDelegate::lockApplies() const
{
    // An empty pattern could never be drawn, so it does not lock the app.
    return m_setting && !m_setting->gesturePassword().isEmpty()
        && !KVTUserModel::sharedUserModel()->uid().isEmpty() && m_setting->isOpenGesture();
}

Screen *AppDelegate::makeGestureScreen(const char *fromWhere)
{
    Screen *gesture = Storyboard::instantiate(kGestureStoryboard, kGestureIdentifier);
    gesture->setProperty("type", 2);
    if (fromWhere)
        gesture->setProperty("fromWhere", QString::fromLatin1(fromWhere));
    return gesture;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    PushClient::shared()->registerDeviceToken(deviceToken);
    KVTUserModel *model = KVTUserModel::sharedUserModel();
    if (!model->access_token().isEmpty())
        return;
    const QString hex = QString::fromLatin1(deviceToken.toHex());
    // Saved together with the token the fetch brings.
    model->setDevice_token(hex);
    KVTBaseMethod::fetchAccessToken(hex);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString &error)
{
    qCDebug(lcDelegate).noquote() << "remote notifications unavailable:" << error;
    if (!KVTUserModel::sharedUserModel()->access_token().isEmpty())
        return;
    KVTBaseMethod::fetchAccessToken(AdvertisingIdentifier::uuidString());
}

bool AppDelegate::openURL(const QUrl &url)
{
    return ShareClient::shared()->handleOpenURL(url);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    PushClient::shared()->didReceiveRemoteNotification(userInfo);
}

void AppDelegate::applicationDidEnterBackground()
{
    // The sheet stays held; only closed.
    if (QWidget *sheet = m_alert) {
        if (auto *panel = qobject_cast<AlertPanel *>(sheet))
            panel->close();
        else
            sheet->close();
    }
    if (!m_isExist)
        return;
    m_setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
    if (!lockApplies() || !m_window)
        return;
    Screen *top = m_window->topPresentedViewController();
    if (!top)
        return;
    m_isExist = false;
    top->presentViewController(makeGestureScreen("fromBackGround"), true);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FileOpen && watched == QCoreApplication::instance()) {
        const QUrl url = static_cast<QFileOpenEvent *>(event)->url();
        if (!url.isLocalFile())
            return openURL(url);
    }
    return false;
}

void AppDelegate::checkVersion()
{
    // Sent once control is back in the event loop, so the first frame does
    // not wait for the network stack to start; the answer is async anyway.
    QTimer::singleShot(0, this, &AppDelegate::postVersionCheck);
}

void AppDelegate::postVersionCheck()
{
    FormParameters parameters;
    parameters.set(QStringLiteral("version"), AppConfig::shortVersion());
    parameters.set(QStringLiteral("system"), QStringLiteral("1"));
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("checkVersion")), parameters,
        [this](const QJsonObject &answer) {
            const QJsonValue data = answer.value(QLatin1String("data"));
            if (KVTExtension::errorCode(answer) != 0 || data.isNull())
                return;
            const QJsonObject info = data.toObject();
            m_updateUrl = JsonMapper::textOf(info.value(QLatin1String("url")));
            if (JsonMapper::wholeNumber(JsonMapper::textOf(info.value(QLatin1String("isUpdate")))) != 0)
                addAlertViewWithType(JsonMapper::wholeNumber(JsonMapper::textOf(info.value(QLatin1String("type")))),
                                     JsonMapper::textOf(info.value(QLatin1String("content"))),
                                     JsonMapper::textOf(info.value(QLatin1String("version"))));
        },
        [](const RequestError &) {}, this);
}

void AppDelegate::addAlertViewWithType(qint64 type, const QString &content, const QString &version)
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return;
    removeUpdateView();

    auto *alpha = new DimmingView(window);
    alpha->setGeometry(window->rect());
    // On the dimming view, so one overlay keeps the two in order.
    auto *view = KVTUpdateView::loadFromNib(alpha);
    view->move((MainScreen::width() - KVTUpdateView::kWidth) / 2, (MainScreen::height() - KVTUpdateView::kHeight) / 2);
    m_alpha = alpha;
    m_updateView = view;

    view->updateListView->setPlainText(content);
    view->versionLabel->setText(QStringLiteral("V") + version);
    if (type == 1) {
        view->singleUpdateBtn->show();
        connect(view->singleUpdateBtn, &QPushButton::clicked, this, [this] {
            removeUpdateView();
            openUpdateUrl();
            ProcessExit::exit(0);
        });
    } else {
        // Any type but the forced one can be put off.
        view->vLine->show();
        view->cancleBtn->show();
        view->confirmBtn->show();
        connect(view->cancleBtn, &QPushButton::clicked, this, &AppDelegate::removeUpdateView);
        connect(view->confirmBtn, &QPushButton::clicked, this, [this] {
            removeUpdateView();
            openUpdateUrl();
        });
    }

    alpha->show();
    AppWindow::markBlockingOverlay(alpha);
}

void AppDelegate::removeUpdateView()
{
    // The prompt goes with its dimming view.
    if (m_alpha) {
        m_alpha->hide();
        m_alpha->deleteLater();
    }
    m_alpha = nullptr;
    m_updateView = nullptr;
}

void AppDelegate::openUpdateUrl() const
{
    if (m_updateUrl.isEmpty())
        return;
    const QUrl url(m_updateUrl, QUrl::StrictMode);
    if (!WebAddress::isWeb(url)) {
        qCWarning(lcDelegate).noquote() << "update address not opened: not a web address (scheme"
                                        << (url.scheme().isEmpty() ? QStringLiteral("none") : url.scheme())
                                        << ")";
        return;
    }
    UrlOpener::openURL(url);
}
