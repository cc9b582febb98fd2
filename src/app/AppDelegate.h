#pragma once

#include "app/KVTUpdateView.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class AppWindow;
class BackgroundMonitor;
class KVTSetting;
class Screen;
class QWidget;

// The application delegate: the launch work in its fixed order, the push
// entries, incoming addresses, the lock on entering the background and the
// version check with its update prompt. One per process; it owns the window.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // The gesture screen is made in code; it registers itself under this pair.
    static inline const QString kGestureStoryboard = QStringLiteral("Gesture");
    static inline const QString kGestureIdentifier = QStringLiteral("GestureViewController");

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The live delegate; nullptr when none.
    static AppDelegate *shared();

    // Makes the window, runs the launch steps and shows it.
    bool didFinishLaunchingWithOptions();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString &error);
    bool openURL(const QUrl &url);
    void didReceiveRemoteNotification(const QVariantMap &userInfo);
    void applicationDidEnterBackground();

    AppWindow *window() const { return m_window.get(); }
    BackgroundMonitor *backgroundMonitor() const { return m_background; }

    // False while a gesture-unlock screen put up by this delegate is on screen.
    bool isExist() const { return m_isExist; }
    void setIsExist(bool exist) { m_isExist = exist; }
    KVTSetting *setting() const { return m_setting.get(); }
    // A sheet to close when the app goes to the background (not owned).
    QWidget *alert() const { return m_alert; }
    void setAlert(QWidget *alert) { m_alert = alert; }

    // The version check and its prompt.
    void checkVersion();
    void addAlertViewWithType(qint64 type, const QString &content, const QString &version);
    void removeUpdateView();
    QString updateUrl() const { return m_updateUrl; }
    KVTUpdateView *updateView() const { return m_updateView; }
    QWidget *alpha() const { return m_alpha; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void postVersionCheck();
    bool lockApplies() const;
    static Screen *makeGestureScreen(const char *fromWhere);
    void openUpdateUrl() const;

    std::unique_ptr<AppWindow> m_window;
    BackgroundMonitor *m_background = nullptr;
    bool m_isExist = true;
    std::unique_ptr<KVTSetting> m_setting;
    QPointer<QWidget> m_alert;
    QString m_updateUrl;
    QPointer<KVTUpdateView> m_updateView;
    QPointer<QWidget> m_alpha;
};
