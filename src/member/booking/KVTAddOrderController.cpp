/*
 * Builds and runs the booking form in place of the base class's table. viewDidLoad lays out the
 * scrolled form, the document-type menu and the picker. viewWillAppear fills the passenger details
 * once from the member's settings. eventFilter turns taps and keys on the time fields and the
 * document row into the picker or the menu, and didFinishPickView enforces the one-day rule on
 * what the picker returns. confirmBtnClick checks the fields in form order, then send posts them
 * and keeps the member on the screen, through m_sending, m_submitted and m_heldNav, until the
 * answer arrives.
 */
#include "member/booking/KVTAddOrderController.h"

#include "member/booking/NuvraPickerView.h"
#include "platform/AppWindow.h"
#include "platform/DelayedStep.h"
#include "platform/FilteredLineEdit.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/TapGuard.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/Hotline.h"
#include "ui/STAlertView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Makes the form creatable through Storyboard::instantiate by the "Mine"/"addOrder" pair.
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("addOrder"),
                                            [] { return new KVTAddOrderController; });

// Every line edit gets this style through the field lambda in viewDidLoad.
const QString kFieldStyle = QStringLiteral("QLineEdit { border: none; background: transparent; font-size: 14px;"
                                           " color: rgb(53, 53, 53); }");
// The checked look marks the chosen switch of a group; selectOne keeps exactly one switch checked.
const QString kSwitchStyle = QStringLiteral(
    "QPushButton { border: 1px solid rgb(200, 200, 200); border-radius: 3px; background: white;"
    " color: rgb(53, 53, 53); font-size: 13px; padding: 3px 10px; }"
    "QPushButton:checked { border-color: rgb(28, 181, 242); background: rgb(28, 181, 242); color: white; }");

QString text(const QLineEdit *field)
{
    return field->text();
}
} // namespace

// Built once and shared. Index i matches the menu button named card(3000+i) and the tag 3000+i
// given to cardsBtnClick, so the order here is the order of the menu. The first kind is the
// default, with code "1".
const QList<KVTAddOrderController::CardKind> &KVTAddOrderController::cardKinds()
{
    static const QList<CardKind> kinds{{QStringLiteral("身份证"), QStringLiteral("1")},
                                       {QStringLiteral("军官证"), QStringLiteral("2")},
                                       {QStringLiteral("护照"), QStringLiteral("3")},
                                       {QStringLiteral("户口薄"), QStringLiteral("4")},
                                       {QStringLiteral("港澳通行证"), QStringLiteral("5")}};
    return kinds;
}

bool KVTAddOrderController::isAtLeastOneDayAhead(const QString &text, const QDateTime &now)
{
    const std::optional<QDateTime> date = KVTBaseMethod::dateFromString(text);
    // Text that reads as no date counts as too soon, so didFinishPickView shows the hotline alert
    // instead of filling a field.
    if (!date)
        return false;
    // At least one whole calendar day after now, to the second.
    return *date >= now.addDays(1);
}

// The default clock reads the real time. setClock replaces it, and both the picker's start date
// and the one-day check read it.
KVTAddOrderController::KVTAddOrderController(QObject *parent)
    : KVTBaseTableViewController(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setTitle(QStringLiteral("预约服务"));
}

// m_heldNav is set only between setLeavable(false) and setLeavable(true), so swipe back is turned
// on again here only if the form goes away while it is locked.
KVTAddOrderController::~KVTAddOrderController()
{
    // The picker lies on the window, not in the form's view.
    delete m_picker.data();
    // The stack goes on without this form.
    if (m_heldNav)
        m_heldNav->interactivePopGestureRecognizer()->setEnabled(true);
}

// May run before viewDidLoad, while the label does not exist yet. viewDidLoad then builds the
// label from m_memberNum, so the number is not lost.
void KVTAddOrderController::setMemberNum(const QString &memberNum)
{
    m_memberNum = memberNum;
    if (m_vipNumLabel)
        m_vipNumLabel->setText(memberNum);
}

// The static_cast needs the view's layout to be a QVBoxLayout. Every widget made here without a
// parent is reparented once it is added to a layout.
void KVTAddOrderController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    tableView()->hide();
    auto *scroll = new QScrollArea(view());
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the form follows the scroll area's width and scrolls only vertically.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(241, 242, 246); }"));
    static_cast<QVBoxLayout *>(view()->layout())->addWidget(scroll);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    form->setStyleSheet(QStringLiteral("QWidget#form { background: rgb(241, 242, 246); }"));
    scroll->setWidget(form);
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 3, 0, 20);
    rows->setSpacing(0);

    auto addGap = [rows] { rows->addSpacing(8); };
    // Each row is 44 px high and white, with an 80 px title and content that takes the remaining
    // width, followed by a 1 px separator. The order of the calls is the order on screen.
    auto addRow = [rows](const QString &title, QWidget *content) {
        auto *row = new QWidget;
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("background: white;"));
        row->setFixedHeight(44);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(15, 0, 15, 0);
        auto *label = new QLabel(title);
        label->setFixedWidth(80);
        label->setStyleSheet(QStringLiteral("color: rgb(106, 106, 106); font-size: 14px;"));
        h->addWidget(label);
        h->addWidget(content, 1);
        rows->addWidget(row);
        auto *line = new QWidget;
        line->setFixedHeight(1);
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("background: rgb(233, 233, 233);"));
        rows->addWidget(line);
    };
    // Returns the edit so it can be assigned in one line; for the phone field the result is
    // dropped, because m_phoneNumF must keep its FilteredLineEdit type for setFilter.
    auto field = [](const QString &name, const QString &placeholder, QLineEdit *edit) {
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setStyleSheet(kFieldStyle);
        return edit;
    };

    m_useTimeF = field(QStringLiteral("useTimeF"), QStringLiteral("请选择使用时间"), new QLineEdit);
    m_nameTextF = field(QStringLiteral("nameTextF"), QStringLiteral("请输入乘客姓名"), new QLineEdit);
    m_cardsNumF = field(QStringLiteral("cardsNumF"), QStringLiteral("请输入证件号码"), new QLineEdit);
    m_phoneNumF = new FilteredLineEdit;
    field(QStringLiteral("phoneNumF"), QStringLiteral("请输入联系电话"), m_phoneNumF);
    // Caps the phone text at kPhoneLimit, 11 characters.
    m_phoneNumF->setFilter(FilteredLineEdit::maxLength(kPhoneLimit));
    m_flyNumF = field(QStringLiteral("flyNumF"), QStringLiteral("请输入航班号"), new QLineEdit);
    m_startCityF = field(QStringLiteral("startCityF"), QStringLiteral("请输入出发城市"), new QLineEdit);
    m_endCltyF = field(QStringLiteral("endCltyF"), QStringLiteral("请输入到达城市"), new QLineEdit);
    m_startFlyTimeF = field(QStringLiteral("startFlyTimeF"), QStringLiteral("请选择起飞时间"), new QLineEdit);
    m_needsF = field(QStringLiteral("needsF"), QStringLiteral("选填"), new QLineEdit);
    // The times come from the picker only: the fields open it, typing is off.
    for (QLineEdit *timeField : {m_useTimeF, m_startFlyTimeF}) {
        // Read-only, yet TabFocus keeps the field reachable from the keyboard, where Return, Enter
        // or Space opens the picker through eventFilter.
        timeField->setReadOnly(true);
        timeField->setFocusPolicy(Qt::TabFocus);
        timeField->setCursor(Qt::PointingHandCursor);
        timeField->installEventFilter(this);
    }

    addRow(QStringLiteral("使用时间"), m_useTimeF);
    addGap();
    addRow(QStringLiteral("乘客姓名"), m_nameTextF);
    auto *cardRow = new QWidget;
    auto *cardLayout = new QHBoxLayout(cardRow);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLabel = new QLabel(QStringLiteral("身份证"));
    m_cardsLabel->setObjectName(QStringLiteral("cardsLabel"));
    m_cardsLabel->setStyleSheet(QStringLiteral("color: rgb(53, 53, 53); font-size: 14px;"));
    auto *chooseCardBtn = new QPushButton(QStringLiteral("▾"));
    chooseCardBtn->setObjectName(QStringLiteral("chooseCard"));
    // A plain glyph that dims while pressed, no desktop bevel.
    chooseCardBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent;"
                                                " color: rgb(53, 53, 53); font-size: 14px; }"
                                                " QPushButton:pressed { color: rgb(200, 200, 200); }"));
    chooseCardBtn->setFixedWidth(30);
    cardLayout->addWidget(m_cardsLabel);
    cardLayout->addWidget(chooseCardBtn);
    cardLayout->addStretch();
    connect(chooseCardBtn, &QPushButton::clicked, this, &KVTAddOrderController::chooseCard);
    addRow(QStringLiteral("证件类型"), cardRow);
    // addRow has moved cardRow into its white row widget, so its parent is the whole 44 px row.
    // This must therefore come after addRow.
    m_cardsRow = cardRow->parentWidget();
    // A tap anywhere on the row opens the menu, not only on the glyph.
    m_cardsRow->setObjectName(QStringLiteral("cardsRow"));
    m_cardsRow->setCursor(Qt::PointingHandCursor);
    m_cardsRow->installEventFilter(this);
    addRow(QStringLiteral("证件号码"), m_cardsNumF);
    addRow(QStringLiteral("联系电话"), m_phoneNumF);
    // Built from m_memberNum, so a number set before the view loaded still shows.
    m_vipNumLabel = new QLabel(m_memberNum);
    m_vipNumLabel->setObjectName(QStringLiteral("vipNumLabel"));
    // Plain text, so the member number is never read as rich text.
    m_vipNumLabel->setTextFormat(Qt::PlainText);
    m_vipNumLabel->setStyleSheet(QStringLiteral("color: rgb(53, 53, 53); font-size: 14px;"));
    addRow(QStringLiteral("会员编号"), m_vipNumLabel);
    addGap();

    // Makes a group of checkable switches and writes each one through its slot pointer, so
    // m_internationalBtn, m_t1Btn and the others are set before the connect calls below.
    auto switches = [this](const QList<std::pair<QString, QPushButton **>> &buttons) {
        auto *box = new QWidget;
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        for (const auto &[title, slot] : buttons) {
            auto *b = new QPushButton(title);
            b->setCheckable(true);
            // Without auto-exclusivity a click on the checked switch would uncheck it. The click
            // handler then checks it again through selectOne, so a group never ends up with
            // nothing chosen.
            b->setAutoExclusive(false);
            b->setStyleSheet(kSwitchStyle);
            h->addWidget(b);
            *slot = b;
        }
        h->addStretch();
        return box;
    };
    addRow(QStringLiteral("服务类型"), switches({{QStringLiteral("国际"), &m_internationalBtn},
                                                {QStringLiteral("国内"), &m_nationalBtn}}));
    addRow(QStringLiteral("航站楼"),
           switches({{QStringLiteral("T1"), &m_t1Btn}, {QStringLiteral("T2"), &m_t2Btn}, {QStringLiteral("T3"), &m_t3Btn}}));
    m_internationalBtn->setObjectName(QStringLiteral("internationalBtn"));
    m_nationalBtn->setObjectName(QStringLiteral("nationalBtn"));
    m_t1Btn->setObjectName(QStringLiteral("t1Btn"));
    m_t2Btn->setObjectName(QStringLiteral("t2Btn"));
    m_t3Btn->setObjectName(QStringLiteral("t3Btn"));
    connect(m_internationalBtn, &QPushButton::clicked, this, &KVTAddOrderController::internationalBtnClick);
    connect(m_nationalBtn, &QPushButton::clicked, this, &KVTAddOrderController::nationalBtnClick);
    connect(m_t1Btn, &QPushButton::clicked, this, &KVTAddOrderController::t1BtnClick);
    connect(m_t2Btn, &QPushButton::clicked, this, &KVTAddOrderController::t2BtnClick);
    connect(m_t3Btn, &QPushButton::clicked, this, &KVTAddOrderController::t3BtnClick);
    addRow(QStringLiteral("航班号"), m_flyNumF);
    addRow(QStringLiteral("出发城市"), m_startCityF);
    addRow(QStringLiteral("到达城市"), m_endCltyF);
    addRow(QStringLiteral("起飞时间"), m_startFlyTimeF);
    addRow(QStringLiteral("特殊需求"), m_needsF);
    rows->addSpacing(25);

    m_confirmBtn = new QPushButton(QStringLiteral("确认预约"));
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setFixedHeight(44);
    m_confirmBtn->setStyleSheet(QStringLiteral("QPushButton { background: rgb(28, 181, 242); color: white; border: none;"
                                               " border-radius: 4px; font-size: 16px; margin: 0 15px; }"));
    connect(m_confirmBtn, &QPushButton::clicked, this, &KVTAddOrderController::confirmBtnClick);
    rows->addWidget(m_confirmBtn);
    rows->addStretch();

    // The document-type menu, on the form (it scrolls with it) and hidden
    // until asked for.
    m_cards = new QWidget(form);
    m_cards->setObjectName(QStringLiteral("cards"));
    m_cards->setAttribute(Qt::WA_StyledBackground);
    m_cards->setStyleSheet(QStringLiteral("QWidget#cards { background: white; border: 1px solid rgb(233, 233, 233); }"));
    // The x stays fixed at 86, and chooseCard overwrites the y each time the menu opens. The
    // height of 200 holds five 40 px buttons, one per card kind.
    m_cards->setGeometry(86, 155, 80, 200);
    for (int i = 0; i < cardKinds().size(); ++i) {
        auto *b = new QPushButton(cardKinds().at(i).name, m_cards);
        b->setObjectName(QStringLiteral("card%1").arg(3000 + i));
        b->setGeometry(0, 40 * i, 80, 40);
        b->setStyleSheet(QStringLiteral("QPushButton { color: rgb(53, 53, 53); font-size: 14px; border: none;"
                                        " background: transparent; }"));
        // i is captured by value, so each button reports its own tag, for example 3002 for the
        // third kind.
        connect(b, &QPushButton::clicked, this, [this, i] { cardsBtnClick(3000 + i); });
    }
    m_cards->hide();
    TapGuard::treatAsMenu(m_cards);

    // No parent: openPicker later puts the picker on the window, outside the form's widget tree,
    // which is why the destructor deletes it.
    m_picker = new NuvraPickerView;
    m_picker->setDelegate(this, this);
    // The picker starts at the clock's current time.
    m_picker->setCurDate(m_clock());

    // These defaults match the member initialisers: the international switch with outService "2",
    // and terminal T1.
    m_internationalBtn->setChecked(true);
    m_t1Btn->setChecked(true);
    m_vipNumLabel->setText(m_memberNum);
    m_flyServceType = QStringLiteral("2");
    m_flyNumType = QStringLiteral("T1");
    m_toastGate.setOpen(true);
}

// m_filled makes the prefill happen only on the first appearance. The document type is reset to
// the first kind here, together with its label.
void KVTAddOrderController::viewWillAppear(bool animated)
{
    KVTBaseTableViewController::viewWillAppear(animated);
    // Filled from the member record once: coming back (after the lock
    // screen, say) keeps what the member typed and chose.
    if (m_filled)
        return;
    m_filled = true;
    m_cardType = QStringLiteral("1");
    m_cardsLabel->setText(cardKinds().first().name);
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    const auto setting = KVTSetting::userSettingWithUid(uid);
    m_phoneNumF->setText(setting->user().mobile);
    m_nameTextF->setText(setting->user().realName);
    m_cardsNumF->setText(setting->user().cardNumber);
}

// Takes the picker off the window and hides the menu, so neither stays over the next screen.
void KVTAddOrderController::viewWillDisappear(bool animated)
{
    KVTBaseTableViewController::viewWillDisappear(animated);
    if (m_picker)
        m_picker->removeFromSuperview();
    if (m_cards)
        m_cards->hide();
}

// The row press is consumed, so that its child labels do not take it; only a release that follows
// a left press and lands inside the row opens the menu.
bool KVTAddOrderController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cardsRow) {
        // Presses its labels pass on; a drag's release comes from away
        // from the row and opens nothing.
        if (event->type() == QEvent::MouseButtonPress) {
            m_cardsRowPressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            event->accept();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *release = static_cast<QMouseEvent *>(event);
            const bool tapped = m_cardsRowPressed && release->button() == Qt::LeftButton
                                && m_cardsRow->rect().contains(release->position().toPoint());
            m_cardsRowPressed = false;
            if (tapped)
                chooseCard();
            event->accept();
            return true;
        }
    }
    // For the time fields, a mouse release or Return, Enter or Space opens the picker, aimed at
    // the field that was hit. Every other event, including the press, goes on to the base class.
    const bool timeField = watched == m_useTimeF || watched == m_startFlyTimeF;
    if (timeField) {
        bool open = event->type() == QEvent::MouseButtonRelease;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            open = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (open) {
            openPicker(watched == m_useTimeF);
            // Consumed, so the read-only field never handles the key or the release itself.
            return true;
        }
    }
    return KVTBaseTableViewController::eventFilter(watched, event);
}

// The menu and the row both belong to the form, so the row's geometry is already in the menu's
// coordinates. QRect::bottom() is inclusive, hence the +1: a row at y 101, 44 px high, has bottom
// 144, and the menu moves to 145.
void KVTAddOrderController::chooseCard()
{
    // Under its row, wherever the form stands.
    if (m_cardsRow)
        m_cards->move(m_cards->x(), m_cardsRow->geometry().bottom() + 1);
    m_cards->show();
    m_cards->raise();
}

void KVTAddOrderController::cardsBtnClick(int tag)
{
    // Tag 3002 gives index 2, the third kind, with code "3". A tag outside the list changes
    // nothing and leaves the menu open.
    const int i = tag - 3000;
    if (i < 0 || i >= cardKinds().size())
        return;
    m_cards->hide();
    m_cardsLabel->setText(cardKinds().at(i).name);
    m_cardType = cardKinds().at(i).code;
}

// Checks chosen and unchecks every other button of its group; the click handlers call it to keep
// the groups exclusive.
void KVTAddOrderController::selectOne(QPushButton *chosen, const QList<QPushButton *> &group)
{
    for (QPushButton *b : group)
        b->setChecked(b == chosen);
}

// The service receives "1" as outService for this switch and "2" for the international one.
void KVTAddOrderController::nationalBtnClick()
{
    selectOne(m_nationalBtn, {m_nationalBtn, m_internationalBtn});
    m_flyServceType = QStringLiteral("1");
}

void KVTAddOrderController::internationalBtnClick()
{
    selectOne(m_internationalBtn, {m_nationalBtn, m_internationalBtn});
    m_flyServceType = QStringLiteral("2");
}

void KVTAddOrderController::t1BtnClick()
{
    selectOne(m_t1Btn, {m_t1Btn, m_t2Btn, m_t3Btn});
    m_flyNumType = QStringLiteral("T1");
}

void KVTAddOrderController::t2BtnClick()
{
    selectOne(m_t2Btn, {m_t1Btn, m_t2Btn, m_t3Btn});
    m_flyNumType = QStringLiteral("T2");
}

void KVTAddOrderController::t3BtnClick()
{
    selectOne(m_t3Btn, {m_t1Btn, m_t2Btn, m_t3Btn});
    m_flyNumType = QStringLiteral("T3");
}

// true aims the picker at the use-time field; flyTimeBtnClick passes false for the departure time.
void KVTAddOrderController::dateBtnClick()
{
    openPicker(true);
}

void KVTAddOrderController::flyTimeBtnClick()
{
    openPicker(false);
}

// Does nothing without a key window or a picker, or while the form is not shown. m_isUseTime
// records which field the picker's answer fills. On the first opening on a window, the picker
// moves onto it and starts out of sight, below the window's bottom edge.
void KVTAddOrderController::openPicker(bool useTime)
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window || !m_picker || !isAppeared())
        return;
    m_isUseTime = useTime;
    if (m_picker->parentWidget() != window) {
        m_picker->setParent(window);
        m_picker->move(0, window->height() + NuvraPickerView::kHeight);
    }
    AppWindow::markOverlay(m_picker);
    m_picker->show();
    m_picker->showInView(view());
}

// A date at least one day ahead goes into the field chosen by m_isUseTime. Anything else leaves
// both fields unchanged and raises an alert offering the hotline.
void KVTAddOrderController::didFinishPickView(const QString &date)
{
    if (isAtLeastOneDayAhead(date, m_clock())) {
        (m_isUseTime ? m_useTimeF : m_startFlyTimeF)->setText(date);
        return;
    }
    // The tel URL is captured by value, so the call button does not depend on the form; an empty
    // URL makes that button do nothing.
    const QUrl tel = Hotline::telUrl();
    m_alertView = new STAlertView(
        QStringLiteral("温馨提示"),
        QStringLiteral("您预约的使用时间距离当前时间已不足24小时,请拨打客服热线 ") + Hotline::displayText(),
        QStringLiteral("取消"), QStringLiteral("拨打"), {},
        [tel] {
            if (!tel.isEmpty())
                UrlOpener::openURL(tel);
        },
        this);
}

// While the gate is closed, the toast is dropped. The toast goes on the key window, or on the
// form's view when there is none.
void KVTAddOrderController::makeFormToast(const QString &text)
{
    if (!m_toastGate.isOpen())
        return;
    QWidget *host = AppWindow::keyWindow();
    if (!host)
        host = view();
    m_toastGate.show(host, text);
}

void KVTAddOrderController::confirmBtnClick()
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    // A booking out or already made is not sent again.
    if (m_sending || m_submitted)
        return;
    // Every condition is evaluated up front, but only the first failure in form order is shown. An
    // empty phone therefore gets the "empty" text, not the format one. The special-needs field is
    // optional and never checked.
    struct Check
    {
        bool failed;
        const char *toast;
    };
    const Check checks[] = {
        {text(m_useTimeF).isEmpty(), "使用时间不能为空!"},
        {text(m_nameTextF).isEmpty(), "姓名不能为空!"},
        {text(m_cardsNumF).isEmpty(), "证件号码不能为空!"},
        {text(m_phoneNumF).isEmpty(), "联系电话不能为空!"},
        {!KVTBaseMethod::isValidateMobile(text(m_phoneNumF)), "手机号码格式不正确!"},
        {text(m_flyNumF).isEmpty(), "航班号不能为空!"},
        {text(m_startCityF).isEmpty(), "出发城市不能为空!"},
        {text(m_endCltyF).isEmpty(), "到达城市不能为空!"},
        {text(m_startFlyTimeF).isEmpty(), "起飞时间不能为空!"},
    };
    for (const Check &check : checks) {
        if (check.failed) {
            makeFormToast(QString::fromUtf8(check.toast));
            return;
        }
    }
    // A cut-short booking is never sent.
    if (KVTUserModel::sharedUserModel()->uid().isNull() || m_memberNum.isNull() || m_model.giftNumber.isNull()) {
        makeFormToast(QStringLiteral("预约信息不完整"));
        return;
    }
    // Reached only when all nine checks pass and the uid, member number and gift number are not
    // null; an empty but non-null text still passes this last test.
    send();
}

// The first call with false remembers the current stack, so the later true turns swipe back on
// again on that same stack. true also clears the memory. After a successful booking the form stays
// locked until it is popped.
void KVTAddOrderController::setLeavable(bool leavable)
{
    if (QWidget *back = leftBarItem())
        back->setEnabled(leavable);
    if (!leavable && !m_heldNav)
        m_heldNav = navigationController();
    if (m_heldNav)
        m_heldNav->interactivePopGestureRecognizer()->setEnabled(leavable);
    if (leavable)
        m_heldNav = nullptr;
}

void KVTAddOrderController::send()
{
    FormParameters form;
    // The picker gives minute texts, and ":00" adds the seconds, so "14:30" goes out as
    // "14:30:00".
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("useTime"), text(m_useTimeF) + QStringLiteral(":00"))
        .add(QStringLiteral("passengerName"), text(m_nameTextF))
        .add(QStringLiteral("idType"), m_cardType)
        .add(QStringLiteral("idNumber"), text(m_cardsNumF))
        .add(QStringLiteral("passengerPhone"), text(m_phoneNumF))
        .add(QStringLiteral("memberId"), m_memberNum)
        .add(QStringLiteral("outService"), m_flyServceType)
        .add(QStringLiteral("terminal"), m_flyNumType)
        .add(QStringLiteral("flightNumber"), text(m_flyNumF))
        .add(QStringLiteral("departureCity"), text(m_startCityF))
        .add(QStringLiteral("reachCity"), text(m_endCltyF))
        .add(QStringLiteral("departureTime"), text(m_startFlyTimeF) + QStringLiteral(":00"))
        .add(QStringLiteral("specialNeeds"), text(m_needsF))
        .add(QStringLiteral("giftNumber"), m_model.giftNumber);
    // m_sending is set before the request, so a second tap on confirm during the request is
    // ignored.
    m_sending = true;
    setLeavable(false);
    showProgressOverlay();
    // self turns null if the form is destroyed, so late callbacks do nothing.
    QPointer<KVTAddOrderController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("reservationConfirmed")), form,
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            self->m_sending = false;
            self->hideProgressOverlay();
            // On a service error the form unlocks and shows the service's message; m_submitted
            // stays false, so the member can correct the form and send again.
            if (KVTExtension::errorCode(answer) != 0) {
                self->setLeavable(true);
                self->makeFormToast(KVTExtension::errorMessage(answer));
                return;
            }
            // m_submitted blocks any further booking. The form stays locked, and after
            // kPopDelayMs, 2500 ms, it pops itself.
            self->m_submitted = true;
            self->makeFormToast(QStringLiteral("提交成功"));
            DelayedStep::after(self, kPopDelayMs, [self] {
                NavigationContainer *nav = self ? self->navigationController() : nullptr;
                // Only the form goes, and only while it is the top screen.
                if (nav && nav->topViewController() == self)
                    nav->popViewControllerAnimated(true);
            });
        },
        [self](const RequestError &) {
            // A network failure also unlocks the form, but the text is shown through the base
            // class's makeToastTip instead of the form's toast gate.
            if (!self)
                return;
            self->m_sending = false;
            self->setLeavable(true);
            self->hideProgressOverlay();
            self->makeToastTip(KVTExtension::networkFailure());
        },
        self);
}
