/*
 * Declares the registration and activation container, which implements both children's delegate
 * interfaces and receives every report itself. It keeps non-owning pointers to the two children,
 * which it creates as its own QObject children when its view loads, and a guarded pointer to
 * whichever child's view is on top. The tab bar's index drives segmentedChangeView, which selects
 * a child through the private showChild. The delegate overrides each build the next screen from
 * the passed texts and push it through the private push helper.
 */
#pragma once

#include "account/register/KVTActivateControllerDelegate.h"
#include "account/register/KVTRegisterControllerDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>

class KVTActivateController;
class KVTRegisterController;
class QTabBar;

// Registration and card activation under one two-segment control: segment
// 0 the registration step, segment 1 the first activation step. Both
// children report here, and this screen decides where each flow goes.
class KVTRegisterAndActivateController : public KVTBaseViewController,
                                         public KVTRegisterControllerDelegate,
                                         public KVTActivateControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool isFromLogin READ isFromLogin WRITE setIsFromLogin)
public:
    explicit KVTRegisterAndActivateController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTRegisterAndActivateController"); }

    bool isFromLogin() const { return m_isFromLogin; }
    // Set through the isFromLogin property.
    void setIsFromLogin(bool value) { m_isFromLogin = value; }

    QPointer<QTabBar> segmentControl;
    KVTRegisterController *registerCon() const { return m_registerCon; }
    KVTActivateController *activateCon() const { return m_activateCon; }
    // The child whose view is on top.
    Screen *shownChild() const;

    void segmentedChangeView(int index);

    void KVTRegisterControllerClickNextBtn(KVTRegisterController *sender, const QString &inviteCode,
                                           const QString &phone, const QString &authCode) override;
    void KVTRegisterControllerClickContractLabel(KVTRegisterController *sender,
                                                 const KVTContractModel &contract) override;
    void KVTRegisterControllerClickGoToActivate(KVTRegisterController *sender, const QString &phone) override;
    void KVTActivateControllerClickNextBtn(KVTActivateController *sender, const QString &index,
                                           const QString &num) override;
    void KVTGoToSetPassword(KVTActivateController *sender, const QString &index, const QString &num,
                            const QString &phone) override;

    // The children reported as on screen; see the rules in the implementation.
    QList<Screen *> visibleChildScreens() const override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void push(Screen *screen);
    void showChild(Screen *child);

    bool m_isFromLogin = false;
    // Both are null until viewDidLoad runs, and the accessors return them as they are.
    KVTRegisterController *m_registerCon = nullptr;
    KVTActivateController *m_activateCon = nullptr;
    // A guarded pointer, so it reads null if the shown child is destroyed. It stays null until
    // viewDidLoad puts the registration child on top.
    QPointer<Screen> m_shown;
};
