/*
 * Hosts registration and card activation as two children under one tab bar, with both child views
 * stacked in the same grid cell and switched by raising one above the other. Each child reports
 * through its delegate interface, and this screen turns every report into a push onto the account
 * navigation. The "from" property tells the password screen which flow it came from. The
 * activation child stays hidden until it is first chosen, and that hidden state is how showChild
 * and visibleChildScreens tell it has never been shown.
 */
#include "account/register/KVTRegisterAndActivateController.h"

#include "account/login/AccountNavigation.h"
#include "account/register/KVTActivateController.h"
#include "account/register/KVTRegisterController.h"
#include "platform/InputBlocker.h"
#include "platform/Storyboard.h"
#include "service/KVTBaseMethod.h"
#include "ui/KVTContractController.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("RegisterAndActivate"),
                                      [] { return new KVTRegisterAndActivateController; });
} // namespace

KVTRegisterAndActivateController::KVTRegisterAndActivateController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("注册/激活"));
}

void KVTRegisterAndActivateController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    segmentControl = new QTabBar(v);
    segmentControl->setObjectName(QStringLiteral("segmentControl"));
    segmentControl->addTab(QStringLiteral("注册"));
    segmentControl->addTab(QStringLiteral("会员卡激活"));
    segmentControl->setExpanding(true);
    segmentControl->setDrawBase(false);
    segmentControl->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 40px; font-size: 16px; color: #666666; background: white;"
        " border-bottom: 2px solid #eeeeee; }"
        "QTabBar::tab:selected { color: #ff782f; border-bottom: 2px solid #ff782f; }"));
    layout->addWidget(segmentControl);

    // Both children share the area below the control; the chosen one lies
    // on top and the other stays underneath, covered.
    auto *area = new QWidget(v);
    area->setObjectName(QStringLiteral("childArea"));
    layout->addWidget(area, 1);
    // Both child views go into cell (0, 0), so they overlap exactly, and only raise() decides
    // which one is seen.
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);

    // Both children are parented to this screen, and their delegates are set before their views
    // are placed.
    m_registerCon = new KVTRegisterController(this);
    m_activateCon = new KVTActivateController(this);
    m_registerCon->setDelegate(this);
    m_activateCon->setDelegate(this);
    stack->addWidget(m_registerCon->view(), 0, 0);
    stack->addWidget(m_activateCon->view(), 0, 0);
    // The covered child takes no keys: the one on top holds the focus.
    for (Screen *child : {static_cast<Screen *>(m_registerCon), static_cast<Screen *>(m_activateCon)})
        InputBlocker::install(child->view(), InputBlocker::Entry::Layer);
    // Hidden until first chosen. showChild treats "still hidden" as the first showing, and
    // visibleChildScreens leaves the child out until then.
    m_activateCon->view()->hide();
    m_shown = m_registerCon;
    m_registerCon->view()->raise();
    segmentControl->setCurrentIndex(0);
    // Connected last, so setting the initial index does not run the switch during setup.
    connect(segmentControl, &QTabBar::currentChanged, this, &KVTRegisterAndActivateController::segmentedChangeView);
}

// The registration child is listed whenever it exists. The activation child is listed only once
// its view is loaded and has been shown, and since showChild never hides a view, it stays listed
// after that.
QList<Screen *> KVTRegisterAndActivateController::visibleChildScreens() const
{
    QList<Screen *> children;
    if (m_registerCon)
        children.append(m_registerCon);
    if (m_activateCon && m_activateCon->isViewLoaded() && !m_activateCon->view()->isHidden())
        children.append(m_activateCon);
    return children;
}

Screen *KVTRegisterAndActivateController::shownChild() const
{
    return m_shown;
}

void KVTRegisterAndActivateController::viewDidAppear(bool animated)
{
    KVTBaseViewController::viewDidAppear(animated);
    // Runs on every appearance; the call itself decides whether a token is needed.
    KVTBaseMethod::fetchTokenWhenNoneStored();
}

void KVTRegisterAndActivateController::showChild(Screen *child)
{
    // Does nothing for null or for the child already on top, so a repeated call is harmless.
    if (!child || m_shown == child)
        return;
    const bool live = isAppeared();
    // Only the activation child can be hidden here. For example, on the first tap of segment 1 it
    // is shown, raised and given its appearance calls; later switches back and forth only raise a
    // view.
    const bool firstShow = child->view()->isHidden();
    child->view()->show();
    child->view()->raise();
    m_shown = child;
    // The covered child keeps its state; the newly shown one comes on screen
    // the first time it is uncovered.
    if (live && firstShow) {
        child->beginAppearance(true, false);
        child->endAppearance();
    }
}

void KVTRegisterAndActivateController::segmentedChangeView(int index)
{
    // Any index other than 0 or 1 is ignored.
    if (index == 0)
        showChild(m_registerCon);
    else if (index == 1)
        showChild(m_activateCon);
}

void KVTRegisterAndActivateController::push(Screen *screen)
{
    AccountNavigation::push(this, screen);
}

void KVTRegisterAndActivateController::KVTRegisterControllerClickNextBtn(KVTRegisterController *,
                                                                         const QString &inviteCode,
                                                                         const QString &phone,
                                                                         const QString &authCode)
{
    // The registration flow passes the invitation code, and "FROMREGISTER" marks where it came
    // from.
    Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("SetPassword"));
    next->setProperty("mobile", phone);
    next->setProperty("authCode", authCode);
    next->setProperty("inviteCode", inviteCode);
    next->setProperty("from", QStringLiteral("FROMREGISTER"));
    push(next);
}

void KVTRegisterAndActivateController::KVTRegisterControllerClickContractLabel(KVTRegisterController *,
                                                                               const KVTContractModel &contract)
{
    KVTContractController::open(this, contract);
}

void KVTRegisterAndActivateController::KVTRegisterControllerClickGoToActivate(KVTRegisterController *,
                                                                              const QString &phone)
{
    m_activateCon->setRegistPhone(phone);
    // Selecting the segment shows the activation child through the switch.
    segmentControl->setCurrentIndex(1);
    // If segment 1 was not selected, setCurrentIndex already ran showChild and this call returns
    // at once. If it was already selected, no change signal fires, and this call is the one that
    // brings the child forward.
    showChild(m_activateCon);
}

void KVTRegisterAndActivateController::KVTActivateControllerClickNextBtn(KVTActivateController *,
                                                                         const QString &index, const QString &num)
{
    // "index" here is the card-type text from step 1, not a number.
    Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("ActivateStep2"));
    next->setProperty("index", index);
    next->setProperty("IDNum", num);
    push(next);
}

void KVTRegisterAndActivateController::KVTGoToSetPassword(KVTActivateController *, const QString &,
                                                          const QString &num, const QString &phone)
{
    // The card type is not handed on in this flow.
    Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("SetPassword"));
    // Only the mobile and the document number are passed, and "KFROMCHP" marks this path.
    next->setProperty("mobile", phone);
    next->setProperty("IDNum", num);
    next->setProperty("from", QStringLiteral("KFROMCHP"));
    push(next);
}
