/*
 * Declares the screen that hosts the gesture grid and acts as its delegate, so the grid reports
 * each finished drawing back through the four CircleViewDelegate calls. The Q_PROPERTY fields let
 * whoever opens the screen configure it by name before it loads, the same way the settings page
 * sets properties on the confirmation screen it opens. loadView and viewDidLoad build the widgets
 * held in the public QPointer fields, and those fields become null if their widgets are destroyed.
 * The private helpers split the building by type and cover the exits the screen can take, such as
 * lockout, switching to password login and logout.
 */
#pragma once

#include "account/gesture/CircleViewDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>

class PCCircleInfoView;
class PCCircleView;
class PCLockLabel;
class QLabel;
class QPushButton;

// Setting a gesture (type 1, drawn twice) and unlocking the app with it
// (type 2). fromWhere says where the screen came from and where it leads.
class GestureViewController : public KVTBaseViewController, public CircleViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
    Q_PROPERTY(QString fromWhere READ fromWhere WRITE setFromWhere)
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(bool isRegister READ isRegister WRITE setIsRegister)
    Q_PROPERTY(bool isActivate READ isActivate WRITE setIsActivate)
    Q_PROPERTY(bool fromConfirm READ fromConfirm WRITE setFromConfirm)
public:
    // The int property type takes these values. m_type starts as Unlock, so a screen opened
    // without setting type unlocks.
    enum Type { Set = 1, Unlock = 2 };

    explicit GestureViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("GestureViewController"); }

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString fromWhere() const { return m_fromWhere; }
    void setFromWhere(const QString &fromWhere) { m_fromWhere = fromWhere; }
    QString IDNum() const { return m_IDNum; }
    void setIDNum(const QString &idNum) { m_IDNum = idNum; }
    bool isRegister() const { return m_isRegister; }
    void setIsRegister(bool value) { m_isRegister = value; }
    bool isActivate() const { return m_isActivate; }
    void setIsActivate(bool value) { m_isActivate = value; }
    bool fromConfirm() const { return m_fromConfirm; }
    void setFromConfirm(bool value) { m_fromConfirm = value; }
    // Unlock tries left before the lockout.
    int index() const { return m_index; }

    // These are QPointer fields, so code holding the controller can test whether a widget still
    // exists before touching it, for example after the view is torn down.
    QPointer<PCCircleView> lockView;
    QPointer<PCCircleInfoView> infoView;
    QPointer<PCLockLabel> msgLabel;
    QPointer<QPushButton> resetBtn;     // "重设"
    QPointer<QPushButton> redrawBtn;    // "重新绘制"
    QPointer<QLabel> nameLabel;
    QPointer<QLabel> avatarView;
    QPointer<QPushButton> forgetBtn;    // "忘记手势密码"
    QPointer<QPushButton> switchBtn;    // "切换登录方式"
    QPointer<QWidget> navgationView;
    QPointer<QLabel> titleLabel;
    QPointer<QPushButton> backBtn;
    QPointer<QPushButton> rightBtn;     // "跳过"

    void didClickBtn(int tag);
    void skip();
    void redraw();
    void back();

    // CircleViewDelegate
    void connectCirclesLessThanNeedWithGesture(PCCircleView *view, int type, const QString &gesture) override;
    // The grid calls the first two while a gesture is being set, and the last on unlock or
    // verification. equal is the grid's own comparison with the stored digest. The grid guards
    // itself with a QPointer around these calls because a handler may close the screen and the
    // grid with it.
    void didCompleteSetFirstGesture(PCCircleView *view, int type, const QString &gesture) override;
    void didCompleteSetSecondGesture(PCCircleView *view, int type, const QString &gesture, bool equal) override;
    void didCompleteLoginGesture(PCCircleView *view, int type, const QString &gesture, bool equal) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildSetType();
    void buildUnlockType();
    void buildTopBar();
    void infoViewDeselectedSubviews();
    void presentRealName(const QString &from);
    void presentNewShell();
    void lockout();
    void switchToPasswordLogin();
    void postLogout(const QString &uid);
    void markNoLockScreen();

    int m_type = Unlock;
    QString m_fromWhere;
    QString m_IDNum;
    bool m_isRegister = false;
    bool m_isActivate = false;
    bool m_fromConfirm = false;
    int m_index = 4;
};
