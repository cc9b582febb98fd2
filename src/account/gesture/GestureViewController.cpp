/*
 * Runs the gesture screen in two types: Set, where the member draws a pattern twice, and Unlock,
 * where a drawing is checked against the stored one. viewDidLoad builds the grid, the message
 * label and the controls of the type; the grid then reports through the CircleViewDelegate
 * callbacks, which update the message, the preview and the try count kept by GestureTryCounter.
 * Where the screen leads next depends on m_fromWhere, compared with the kFrom constants. The first
 * drawing of a set is read back from PCCircleViewConst under gestureOneSaveKey, which this screen
 * clears on each appearance and redraw.
 */
#include "account/gesture/GestureViewController.h"

#include "account/gesture/GestureTryCounter.h"
#include "account/gesture/PCCircle.h"
#include "account/gesture/PCCircleInfoView.h"
#include "account/gesture/PCCircleView.h"
#include "account/gesture/PCCircleViewConst.h"
#include "account/gesture/PCLockLabel.h"
#include "account/login/LogoutRequest.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/RemoteImageLoader.h"
#include "platform/Storyboard.h"
#include "service/KVTExtension.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "ui/MaskedText.h"
#include "ui/ShellHooks.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegion>

#include <algorithm>

namespace {
// Lets Storyboard create this screen from the "Gesture" storyboard under this identifier.
Storyboard::Registration registration(QStringLiteral("Gesture"), QStringLiteral("GestureViewController"),
                                      [] { return new GestureViewController; });

const QString kNetworkDown = KVTExtension::networkFailure();
// Values of m_fromWhere naming the screen that opened this one; they choose where a finished set,
// a skip or an unlock leads, and which top-bar buttons show.
const QString kFromRegister = QStringLiteral("FROMREGISTER");
const QString kFromActivate = QStringLiteral("FROMACTIVATE");
const QString kFromCHP = QStringLiteral("KFROMCHP");
const QString kFromSetting = QStringLiteral("setting");
const QString kFromBackGround = QStringLiteral("fromBackGround");
const QColor kLinkColor(108, 171, 251);

// The screen's view: the dark picture behind the grid.
class GestureBackground : public QWidget
{
public:
    GestureBackground()
    {
        // paintEvent covers every pixel, with the stretched picture or a solid fill, so Qt need
        // not clear the widget first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPixmap back = NamedImage::pixmap(QStringLiteral("back1@2"));
        if (back.isNull())
            p.fillRect(rect(), QColor(0x16, 0x20, 0x2c));
        else
            p.drawPixmap(rect(), back);
    }
};

QPushButton *textButton(const QString &title, QWidget *parent, const QColor &color, int pixelSize)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // No border or background: only the title shows, in the given colour (name() gives #rrggbb)
    // and pixel size.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                         " font-size: %2px; }")
                              .arg(color.name())
                              .arg(pixelSize));
    return button;
}

// The chevron is drawn for light bars: here it takes the message text's
// light colour, or it would vanish into the dark picture.
QPixmap lightOnDark(const QPixmap &dark)
{
    QPixmap light = dark;
    QPainter p(&light);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the chevron's shape survives
    // in the light colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(light.rect(), QColor(241, 241, 241));
    return light;
}

// Where a text button draws its title, in its parent.
QRect titleRect(QPushButton *button, Qt::Alignment alignment)
{
    // Polished first so the style sheet's font-size is in the font measured below; otherwise the
    // width would come from the default font.
    button->ensurePolished();
    const QFontMetrics metrics(button->font());
    const QRect frame = button->geometry();
    const int width = metrics.horizontalAdvance(button->text());
    // A right-aligned title ends at the frame's last pixel: a frame 137..323 with a title 90 wide
    // gives x = 324 - 90 = 234.
    const int x = alignment & Qt::AlignRight ? frame.right() + 1 - width : frame.left();
    const int y = frame.top() + (frame.height() - metrics.height()) / 2;
    return QRect(x, y, width, metrics.height());
}

// Two text buttons side by side, the left one's title left-aligned and the
// right one's right-aligned, whose frames may overlap: each takes taps over
// its title and a finger's margin around it, split halfway to the other
// title, and its title stays where it was drawn.
void fitTapAreas(QPushButton *left, QPushButton *right)
{
    constexpr int kFinger = 12;
    // Both titles are measured before fit changes either button's frame and style sheet, so each
    // reflects where its title was first drawn.
    const QRect leftTitle = titleRect(left, Qt::AlignLeft);
    const QRect rightTitle = titleRect(right, Qt::AlignRight);
    // The boundary halfway between the titles: a left title ending at 149 and a right one starting
    // at 234 give split (150 + 234) / 2 = 192.
    const int split = (leftTitle.right() + 1 + rightTitle.left()) / 2;
    const auto fit = [](QPushButton *button, QRect area, const QString &side) {
        const QRect frame = button->geometry();
        // Grown evenly, padded on the title's side: the title keeps its place.
        button->setStyleSheet(button->styleSheet()
                              + QStringLiteral("QPushButton { padding-%1: %2px; }").arg(side).arg(kFinger));
        // Growing by kFinger on every side while padding kFinger on the title's side leaves the
        // text in place: the frame gains 12 on that side and the padding takes it back.
        button->setGeometry(frame.adjusted(-kFinger, -kFinger, kFinger, kFinger));
        // area is in parent coordinates; after setGeometry pos() is the new top-left, which turns
        // it into the button's own.
        area.translate(-button->pos());
        // The mask limits both where the button paints and where it takes mouse presses, so
        // overlapping frames no longer compete for a tap.
        button->setMask(QRegion(area.intersected(button->rect())));
    };
    QRect leftArea = leftTitle.adjusted(-kFinger, -kFinger, kFinger, kFinger);
    // The left area stops at split - 1 and the right one starts at split, so no pixel belongs to
    // both; a margin shrinks only where the titles are closer than two margins.
    leftArea.setRight(std::min(leftArea.right(), split - 1));
    QRect rightArea = rightTitle.adjusted(-kFinger, -kFinger, kFinger, kFinger);
    rightArea.setLeft(std::max(rightArea.left(), split));
    fit(left, leftArea, QStringLiteral("left"));
    fit(right, rightArea, QStringLiteral("right"));
}

std::unique_ptr<KVTSetting> currentSetting()
{
    // Settings of the member now logged in; the caller owns the returned object.
    return KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
}
} // namespace

GestureViewController::GestureViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
}

QWidget *GestureViewController::loadView()
{
    return new GestureBackground;
}

void GestureViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    const int screenWidth = MainScreen::width();

    resetBtn = new QPushButton(QStringLiteral("重设"), v);
    resetBtn->setObjectName(QStringLiteral("resetBtn"));
    resetBtn->setProperty("tag", 1);
    resetBtn->setFixedSize(100, 20);
    resetBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: black;"
                                           " font-size: 17px; text-align: right; }"));
    resetBtn->hide();
    connect(resetBtn, &QPushButton::clicked, this, [this] { didClickBtn(1); });
    setRightBarItem(resetBtn);

    lockView = new PCCircleView(v);
    // This controller is the grid's CircleViewDelegate: drawings come back through the four
    // callbacks below.
    lockView->setDelegate(this);

    msgLabel = new PCLockLabel(v);
    // Its line centred 15 points above the grid.
    msgLabel->setGeometry(0, lockView->y() - 15 - 14 / 2, screenWidth, 14);
    msgLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // m_type picks the layout here and in buildTopBar, so setType must be called before the view
    // loads, as for the unlock screen made after a new gesture.
    if (m_type == Set)
        buildSetType();
    else
        buildUnlockType();
    buildTopBar();
    // Without a navigation bar the item stays on the view: over the top bar,
    // or that would take its taps.
    resetBtn->raise();
}

void GestureViewController::buildSetType()
{
    QWidget *v = view();
    lockView->setType(PCCircleView::Setting);
    setTitle(QStringLiteral("设置手势密码"));
    msgLabel->showNormalMsg(QStringLiteral("绘制解锁图案"));

    infoView = new PCCircleInfoView(v);
    infoView->setGeometry(MainScreen::width() / 2 - 18, msgLabel->y() - 10 - 36, 36, 36);

    redrawBtn = textButton(QStringLiteral("重新绘制"), v, Qt::white, 15);
    redrawBtn->setObjectName(QStringLiteral("redrawBtn"));
    // Screens 480 high get half the gap under the grid.
    const int gap = MainScreen::height() == 480 ? 20 : 40;
    redrawBtn->setGeometry(MainScreen::width() / 2 - 50, lockView->geometry().bottom() + 1 + gap, 100, 30);
    connect(redrawBtn, &QPushButton::clicked, this, &GestureViewController::redraw);
}

void GestureViewController::buildUnlockType()
{
    QWidget *v = view();
    lockView->setType(PCCircleView::Login);
    msgLabel->showNormalMsg(QStringLiteral("请绘制手势密码图案"));
    const int w = MainScreen::width();
    const int h = MainScreen::height();
    const bool small = h == 480;

    const auto setting = currentSetting();
    avatarView = new QLabel(v);
    avatarView->setObjectName(QStringLiteral("avatarView"));
    // The avatar's centre is a fraction of the screen height: 667 / 4.5 rounds to 148, and on a
    // 480 screen 480 / 5.3 rounds to 91.
    const int centreY = qRound(h / (small ? 5.3 : 4.5));
    avatarView->setGeometry(w / 2 - 33, centreY - 33, 65, 65);
    avatarView->setScaledContents(true);
    // An elliptic mask on the 65-point square shows the picture as a circle.
    avatarView->setMask(QRegion(0, 0, 65, 65, QRegion::Ellipse));
    RemoteImageLoader::setImage(avatarView, setting->user().userPic, QStringLiteral("登陆后"));

    nameLabel = new QLabel(v);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setGeometry(0, avatarView->y() + (small ? 90 : 70), w, 30);
    nameLabel->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    nameLabel->setText(MaskedText::mobile(setting->user().mobile));
    // On the shortest screen it reaches into the grid's frame.
    nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    forgetBtn = textButton(QStringLiteral("忘记手势密码"), v, kLinkColor, 15);
    forgetBtn->setObjectName(QStringLiteral("forgetBtn"));
    forgetBtn->setProperty("tag", 2);
    forgetBtn->setStyleSheet(forgetBtn->styleSheet() + QStringLiteral("QPushButton { text-align: left; }"));
    // Starts 50 in and is half the width wide; with width 375 it spans 50..236.
    forgetBtn->setGeometry(50, h - 60, w / 2, 20);
    connect(forgetBtn, &QPushButton::clicked, this, [this] { didClickBtn(2); });

    switchBtn = textButton(QStringLiteral("切换登录方式"), v, kLinkColor, 15);
    switchBtn->setObjectName(QStringLiteral("switchBtn"));
    switchBtn->setProperty("tag", 3);
    switchBtn->setStyleSheet(switchBtn->styleSheet() + QStringLiteral("QPushButton { text-align: right; }"));
    // Half the width, starting 50 left of the middle: with width 375 it spans 137..323, 100 points
    // over the forget link's frame.
    switchBtn->setGeometry(w / 2 - 50, h - 60, w / 2, 20);
    connect(switchBtn, &QPushButton::clicked, this, [this] { didClickBtn(3); });
    // On narrow screens the two frames overlap: each takes taps only
    // around its own title.
    fitTapAreas(forgetBtn, switchBtn);
}

void GestureViewController::buildTopBar()
{
    QWidget *v = view();
    const int w = MainScreen::width();
    navgationView = new QWidget(v);
    navgationView->setObjectName(QStringLiteral("navgationView"));
    navgationView->setGeometry(0, 0, w, 64);

    titleLabel = new QLabel(m_type == Unlock ? QStringLiteral("欢迎回来") : QStringLiteral("设置手势密码"),
                            navgationView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("color: white; font-size: 18px;"));
    titleLabel->setGeometry(0, 27, w, 30);

    // Nothing may close an unlock screen without an unlock: only the set
    // type has the back and skip buttons.
    if (m_type != Set)
        return;
    backBtn = new QPushButton(navgationView);
    backBtn->setObjectName(QStringLiteral("backBtn"));
    backBtn->setFlat(true);
    backBtn->setIcon(lightOnDark(NamedImage::pixmap(QStringLiteral("login@2_11"))));
    backBtn->setIconSize(QSize(24, 24));
    backBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    backBtn->setGeometry(15, 32, 24, 24);
    // Hidden for the activate, register and CHP flows; shown when opened from the settings or
    // anywhere else.
    backBtn->setHidden(m_fromWhere == kFromActivate || m_fromWhere == kFromRegister || m_fromWhere == kFromCHP);
    connect(backBtn, &QPushButton::clicked, this, &GestureViewController::back);

    rightBtn = textButton(QStringLiteral("跳过"), navgationView, kLinkColor, 15);
    rightBtn->setObjectName(QStringLiteral("rightBtn"));
    rightBtn->setGeometry(w - 15 - 50, 32, 50, 24);
    // Skip is hidden only when opened from the settings.
    rightBtn->setHidden(m_fromWhere == kFromSetting);
    connect(rightBtn, &QPushButton::clicked, this, &GestureViewController::skip);
}

void GestureViewController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    if (m_type == Unlock) {
        if (NavigationContainer *nav = navigationController())
            nav->setNavigationBarHidden(true, false);
    }
    // Every visit starts with the first drawing.
    PCCircleViewConst::saveGesture(QString(), PCCircleViewConst::gestureOneSaveKey);
    // Tries come from the member's stored count, not a fresh kTries, so reopening the screen does
    // not restore them.
    m_index = GestureTryCounter::triesLeft(KVTUserModel::sharedUserModel()->uid());
    if (m_isRegister)
        makeToastTip(QStringLiteral("注册成功"));
    if (m_isActivate)
        makeToastTip(QStringLiteral("激活成功"));
}

void GestureViewController::markNoLockScreen()
{
    ShellHooks::markNoLockScreen();
}

void GestureViewController::connectCirclesLessThanNeedWithGesture(PCCircleView *, int, const QString &)
{
    const QString first = PCCircleViewConst::getGestureWithKey(PCCircleViewConst::gestureOneSaveKey);
    // A stored first drawing means this is the second drawing of a set, so the fault is a mismatch
    // and reset is offered; otherwise too few circles were joined.
    if (first.size() > 0) {
        resetBtn->show();
        msgLabel->showWarnMsgAndShake(QStringLiteral("与上次绘制不一致，请重新绘制"));
    } else {
        msgLabel->showWarnMsgAndShake(QStringLiteral("最少连接%1个点，请重新输入").arg(PCCircleView::kMinimumCircles));
    }
}

void GestureViewController::didCompleteSetFirstGesture(PCCircleView *view, int, const QString &)
{
    msgLabel->showWarnMsg(QStringLiteral("再次绘制解锁图案"));
    // The preview repeats the drawing.
    for (PCCircle *circle : view->circleSet()) {
        // Only circles the drawing passed through, Selected or LastSelected, light their
        // counterpart in the preview; grid and preview circles are matched by tag, so both sets
        // must number them alike.
        if (circle->state() != PCCircle::Selected && circle->state() != PCCircle::LastSelected)
            continue;
        for (PCCircle *info : infoView->circles()) {
            if (info->tag() == circle->tag())
                info->setState(PCCircle::Selected);
        }
    }
}

void GestureViewController::didCompleteSetSecondGesture(PCCircleView *, int, const QString &, bool equal)
{
    if (!equal) {
        msgLabel->showWarnMsgAndShake(QStringLiteral("与上次绘制不一致，请重新绘制"));
        resetBtn->show();
        return;
    }
    msgLabel->showWarnMsg(QStringLiteral("设置成功"));
    // A new gesture starts with all its tries.
    GestureTryCounter::reset(KVTUserModel::sharedUserModel()->uid());
    markNoLockScreen();
    // An m_fromWhere of none of these values leaves the screen as it is after a successful set.
    if (m_fromWhere == kFromActivate)
        presentNewShell();
    else if (m_fromWhere == kFromRegister || m_fromWhere == kFromCHP)
        presentRealName(m_fromWhere);
    else if (m_fromWhere == kFromSetting) {
        // From the settings after a password confirmation an unlock screen follows; from the
        // settings otherwise this screen closes.
        if (m_fromConfirm) {
            // The member unlocks once with the new gesture.
            auto *unlock = new GestureViewController;
            unlock->setType(Unlock);
            presentViewController(unlock, true);
        } else {
            dismissViewControllerAnimated(true);
        }
    }
}

void GestureViewController::didCompleteLoginGesture(PCCircleView *, int, const QString &, bool equal)
{
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    if (equal) {
        // A correct drawing restores every try before leaving.
        GestureTryCounter::reset(uid);
        // Opened with fromBackGround, the screen only closes; from anywhere else a new shell is
        // shown.
        if (m_fromWhere == kFromBackGround) {
            markNoLockScreen();
            dismissViewControllerAnimated(true);
        } else {
            presentNewShell();
            markNoLockScreen();
        }
        return;
    }
    // The message names the tries left before this one is taken: from a fresh 4, wrong drawings
    // show 4, 3, 2 and 1, storing 3 down to 0, and a fifth wrong drawing with 0 left locks out.
    if (m_index >= 1) {
        msgLabel->showWarnMsgAndShake(QStringLiteral("密码错误,还可绘制%1次").arg(m_index));
        --m_index;
        // Stored at once, so a restart resumes from this count.
        GestureTryCounter::setTriesLeft(uid, m_index);
        return;
    }
    lockout();
}

void GestureViewController::lockout()
{
    markNoLockScreen();
    // A real logout on the device: the settings file stays, as at any logout.
    KVTUserModel *session = KVTUserModel::sharedUserModel();
    // Session data is cleared and saved, so the member is logged out on the device before the
    // login screen shows.
    session->clearData();
    KVTUserModel::saveModel(session);
    Screen *login = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Login"));
    login->setProperty("fromGestureView", true);
    login->setHidesBottomBarWhenPushed(true);
    presentViewController(ShellHooks::navigationAround(login), true);
}

void GestureViewController::presentNewShell()
{
    ShellHooks::showNewShell(window());
}

void GestureViewController::presentRealName(const QString &from)
{
    Screen *realName = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("RealNameAuth"));
    realName->setProperty("from", from);
    if (from == kFromCHP)
        realName->setProperty("IDNum", m_IDNum);
    presentViewController(ShellHooks::navigationAround(realName), true);
}

void GestureViewController::skip()
{
    // Only the activate, register and CHP flows can skip; any other opener returns before the
    // setting is touched.
    if (m_fromWhere == kFromActivate)
        presentNewShell();
    else if (m_fromWhere == kFromRegister || m_fromWhere == kFromCHP)
        presentRealName(m_fromWhere);
    else
        return;
    auto setting = currentSetting();
    // The gesture is turned off in the member's saved setting after the next screen is presented.
    setting->setIsOpenGesture(false);
    setting->save();
}

void GestureViewController::back()
{
    dismissViewControllerAnimated(true);
}

void GestureViewController::infoViewDeselectedSubviews()
{
    if (!infoView)
        return;
    for (PCCircle *circle : infoView->circles())
        circle->setState(PCCircle::Normal);
}

void GestureViewController::redraw()
{
    infoViewDeselectedSubviews();
    msgLabel->showNormalMsg(QStringLiteral("绘制解锁图案"));
    // Clearing the stored first drawing makes the next drawing count as the first again.
    PCCircleViewConst::saveGesture(QString(), PCCircleViewConst::gestureOneSaveKey);
}

void GestureViewController::didClickBtn(int tag)
{
    // The tags set on the buttons: 1 reset, 2 forget, 3 switch.
    switch (tag) {
    case 1:
        redraw();
        resetBtn->hide();
        break;
    case 2: {
        Screen *confirm = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("ConfirmPassword"));
        confirm->setProperty("from", QStringLiteral("present"));
        presentViewController(new NavigationContainer(confirm), true);
        break;
    }
    case 3:
        switchToPasswordLogin();
        break;
    default:
        break;
    }
}

void GestureViewController::switchToPasswordLogin()
{
    // Logged out on the device first: a failed logout request can no
    // longer leave the member logged in behind a skipped lock.
    KVTUserModel *session = KVTUserModel::sharedUserModel();
    // The uid is taken before clearData, since the logout post below still needs it.
    const QString uid = session->uid();
    session->clearData();
    KVTUserModel::saveModel(session);

    Screen *login = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Login"));
    login->setProperty("fromGestureView", true);
    NavigationContainer *nav = ShellHooks::navigationAround(login);
    markNoLockScreen();
    presentViewController(nav, true);
    // The logout is posted after the login screen is presented; its outcome only affects the
    // overlay and toasts here.
    postLogout(uid);
}

void GestureViewController::postLogout(const QString &uid)
{
    // Each handler hides the overlay again: refused shows the service's message, failed the
    // network failure text, fetched and fetchFailed nothing more.
    showProgressOverlay();
    LogoutRequest::Handlers handlers;
    handlers.refused = [this](const QString &message) {
        hideProgressOverlay();
        makeToastTip(message);
    };
    handlers.fetched = [this] { hideProgressOverlay(); };
    handlers.fetchFailed = handlers.fetched;
    handlers.failed = [this] {
        hideProgressOverlay();
        makeToastTip(kNetworkDown);
    };
    LogoutRequest::post(uid, this, std::move(handlers));
}
