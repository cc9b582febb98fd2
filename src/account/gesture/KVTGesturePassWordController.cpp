/*
 * Builds the gesture settings page: a row with the lock switch, a row with the trace switch and a
 * button to change the pattern, stacked in one vertical layout. Each time the page appears, it
 * reloads the current user's settings, sets the lock switch from them and hides the two lower rows
 * unless the lock is on. Turning the lock switch or pressing the change button leaves the settings
 * untouched here; both open the login password confirmation screen, which is told by properties
 * where the request came from. Only the trace switch writes its setting straight back.
 */
#include "account/gesture/KVTGesturePassWordController.h"

#include "account/login/AccountNavigation.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/SwitchButton.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Registers a factory under the "Mine" storyboard and the "gesture" identifier, so the page can be
// created by name.
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("gesture"),
                                      [] { return new KVTGesturePassWordController; });

// Builds one 50-pixel row with a title on the left and an optional trailing widget pushed to the
// right by a stretch. The object name "settingRow" ties the row to the style sheet set in
// viewDidLoad.
QWidget *row(QWidget *parent, const QString &title, QWidget *trailing)
{
    auto *r = new QWidget(parent);
    r->setObjectName(QStringLiteral("settingRow"));
    r->setAttribute(Qt::WA_StyledBackground);
    r->setFixedHeight(50);
    auto *line = new QHBoxLayout(r);
    line->setContentsMargins(15, 0, 15, 0);
    auto *label = new QLabel(title, r);
    label->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
    line->addWidget(label);
    line->addStretch();
    if (trailing)
        line->addWidget(trailing);
    return r;
}
} // namespace

KVTGesturePassWordController::KVTGesturePassWordController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("手势密码"));
}

KVTGesturePassWordController::~KVTGesturePassWordController() = default;

void KVTGesturePassWordController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    // The style sheet, keyed on object names, gives the rows and the change button white
    // backgrounds. The palette below fills the page itself grey, so the 1-pixel layout spacing
    // shows as separator lines between rows.
    v->setStyleSheet(QStringLiteral("QWidget#settingRow { background: white; }"
                                    "QPushButton#changeGesturePasswordView { background: white; border: none;"
                                    " text-align: left; padding-left: 15px; color: #232323; font-size: 16px;"
                                    " min-height: 50px; }"));
    v->setAutoFillBackground(true);
    QPalette palette = v->palette();
    palette.setColor(QPalette::Window, QColor(0xf1, 0xf2, 0xf6));
    v->setPalette(palette);
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(1);

    gesturePassWordSwich = new SwitchButton(v);
    gesturePassWordSwich->setObjectName(QStringLiteral("gesturePassWordSwich"));
    layout->addWidget(row(v, QStringLiteral("手势密码"), gesturePassWordSwich));

    gestureLineSwich = new SwitchButton(v);
    gestureLineSwich->setObjectName(QStringLiteral("gestureLineSwich"));
    gestureLineView = row(v, QStringLiteral("显示手势轨迹"), gestureLineSwich);
    gestureLineView->setObjectName(QStringLiteral("settingRow"));
    layout->addWidget(gestureLineView);

    changeGesturePasswordView = new QPushButton(QStringLiteral("修改手势密码"), v);
    changeGesturePasswordView->setObjectName(QStringLiteral("changeGesturePasswordView"));
    changeGesturePasswordView->setCursor(Qt::PointingHandCursor);
    layout->addWidget(changeGesturePasswordView);
    layout->addStretch();

    // openGestureClick ignores the switch's new position. What the switch shows is set again from
    // the stored settings in viewWillAppear.
    connect(gesturePassWordSwich, &SwitchButton::clicked, this, &KVTGesturePassWordController::openGestureClick);
    connect(gestureLineSwich, &SwitchButton::clicked, this, &KVTGesturePassWordController::hiddenLocusClick);
    connect(changeGesturePasswordView, &QPushButton::clicked, this,
            &KVTGesturePassWordController::changeGesturePassword);
}

void KVTGesturePassWordController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Loads a fresh setting object on every appearance, replacing the previous one. This way
    // values saved elsewhere, such as the pattern stored by the gesture grid, are picked up on
    // return.
    m_setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
    const bool stored = !m_setting->gesturePassword().isEmpty();
    // Three cases. With a pattern and the lock on, both switches follow the settings. The trace
    // switch is only set in this case; otherwise showRows hides its row.
    if (stored && m_setting->isOpenGesture()) {
        gesturePassWordSwich->setOn(true);
        gestureLineSwich->setOn(m_setting->isHiddenLocus());
    } else if (stored) {
        // A pattern kept while the lock is off: the switch tells the truth.
        gesturePassWordSwich->setOn(false);
    } else {
        // No stored pattern: the lock flag is forced off and saved, so the settings never claim a
        // lock that has no pattern behind it.
        gesturePassWordSwich->setOn(false);
        m_setting->setIsOpenGesture(false);
        m_setting->save();
    }
    showRows();
}

void KVTGesturePassWordController::showRows()
{
    // The rows follow the switch's position rather than the stored flag, so they match whatever
    // viewWillAppear just put on the switch.
    const bool on = gesturePassWordSwich->isOn();
    gestureLineView->setVisible(on);
    changeGesturePasswordView->setVisible(on);
}

void KVTGesturePassWordController::pushConfirm(bool isChangeGesture)
{
    // Both the lock switch and the change row go through ConfirmPassword with fromWhere
    // "changeGesturePassword". isChangeGesture is set only for the change row; the lock switch
    // leaves it unset rather than false.
    Screen *confirm = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("ConfirmPassword"));
    confirm->setProperty("from", QStringLiteral("push"));
    confirm->setProperty("fromWhere", QStringLiteral("changeGesturePassword"));
    if (isChangeGesture)
        confirm->setProperty("isChangeGesture", true);
    confirm->setHidesBottomBarWhenPushed(true);
    AccountNavigation::push(this, confirm);
}

void KVTGesturePassWordController::openGestureClick()
{
    pushConfirm(false);
}

void KVTGesturePassWordController::changeGesturePassword()
{
    pushConfirm(true);
}

void KVTGesturePassWordController::hiddenLocusClick()
{
    // Fetches the setting object again before writing, so the save does not rely on the object
    // loaded in viewWillAppear. isHiddenLocus is read by PCCircleView as whether to show the
    // trace, so switch on means the line is drawn.
    m_setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
    m_setting->setIsHiddenLocus(gestureLineSwich->isOn());
    m_setting->save();
}
