/*
 * Builds and runs the real-name form: a name field, a card-number field, a two-button sex choice
 * and a submit button, with a hotline line at the foot. The from property decides navigation.
 * PUSHBACK removes the skip item and ends by popping this screen, while other values end on a new
 * tab shell. Back dismisses for FROMREGISTER and KFROMCHP and pops otherwise. Submission checks
 * both fields locally and posts the name, the card and, when known, the uid, keeping skip disabled
 * while the request is out. A success marks the user's stored settings as verified and moves on
 * two seconds later.
 */
#include "account/realname/KVTRealNameAuthController.h"

#include "platform/BackButton.h"
#include "platform/DelayedStep.h"
#include "platform/FilteredLineEdit.h"
#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/UrlOpener.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/Hotline.h"
#include "ui/STAlertView.h"
#include "ui/ShellHooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets the storyboard create this screen when it is asked for Login / RealNameAuth.
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("RealNameAuth"),
                                      [] { return new KVTRealNameAuthController; });

const QString kNetworkDown = KVTExtension::networkFailure();
// Flow name for which skip is hidden and a success pops back instead of opening a new shell.
const QString kPushBack = QStringLiteral("PUSHBACK");

// Refuses a change that would make the text longer than limit characters;
// removing characters always passes.
FilteredLineEdit::Filter lengthLimit(int limit)
{
    // The start argument is ignored; only the resulting length counts. Example with limit 18:
    // typing one character into 18 (length 0) gives 18 - 0 + 1 = 19, refused, while selecting 2 of
    // 17 and pasting 3 gives 18, accepted.
    return [limit](const QString &current, int, int length, const QString &replacement) {
        // Tested first, so even a text already over the limit can still be shortened.
        if (replacement.isEmpty())
            return true;
        return current.size() - length + replacement.size() <= limit;
    };
}

// Each row is a fixed 50-pixel strip: an 80-pixel title, then the field stretching over the rest.
// The fieldRow object name picks up the white background from viewDidLoad's style sheet.
QWidget *fieldRow(QWidget *parent, const QString &title, QWidget *field)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fieldRow"));
    // A plain QWidget paints a style-sheet background only with this attribute set.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setFixedHeight(50);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(15, 0, 15, 0);
    auto *label = new QLabel(title, row);
    label->setFixedWidth(80);
    label->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
    line->addWidget(label);
    line->addWidget(field, 1);
    return row;
}
} // namespace

KVTRealNameAuthController::KVTRealNameAuthController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("实名认证"));
}

void KVTRealNameAuthController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    // The palette fill gives the grey page behind the white rows.
    v->setAutoFillBackground(true);
    QPalette palette = v->palette();
    palette.setColor(QPalette::Window, QColor(0xf1, 0xf2, 0xf6));
    v->setPalette(palette);
    // The rules are keyed on object names set below (fieldRow, nextBtn); a read-only field turns
    // grey, which marks a card number locked in place.
    v->setStyleSheet(QStringLiteral(
        "QWidget#fieldRow { background: white; }"
        "QLineEdit { border: none; font-size: 16px; background: transparent; }"
        "QLineEdit:read-only { color: #999999; }"
        "QPushButton#nextBtn { background: #ff782f; color: white; border: none; border-radius: 22px;"
        " font-size: 18px; min-height: 44px; }"
        "QPushButton#nextBtn:pressed { border-image: url(:/images/loginClicked.svg); }"));
    // Bar items move to the navigation bar, out of reach of the view's style.
    const QString barItemStyle = QStringLiteral(
        "QPushButton { border: none; background: transparent; color: #232323; font-size: 16px; }");

    // Back follows where the form was opened from, so it has its own item
    // (the chevron of every screen, in the same place).
    backItem = BackButton::make(this, [this] { backBtn(); });
    setLeftBarItem(backItem);

    // The skip item is not there at all when the form must be answered.
    if (m_from != kPushBack) {
        // Created only when from is not PUSHBACK, so rightBarItem stays null otherwise; every
        // later use tests it first.
        rightBarItem = new QPushButton(QStringLiteral("跳过"), v);
        rightBarItem->setObjectName(QStringLiteral("barItem"));
        rightBarItem->setStyleSheet(barItemStyle);
        connect(rightBarItem, &QPushButton::clicked, this, &KVTRealNameAuthController::skipBtnclick);
        setRightBarItem(rightBarItem);
    }

    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 15, 0, 20);
    // One-pixel spacing lets the grey page show between the white rows as separator lines.
    layout->setSpacing(1);

    nameTextF = new FilteredLineEdit(v);
    nameTextF->setObjectName(QStringLiteral("nameTextF"));
    nameTextF->setPlaceholderText(QStringLiteral("请输入真实姓名"));
    // The name takes at most kMaxNameLength (30) characters and the card field kMaxCardLength
    // (18).
    nameTextF->setFilter(lengthLimit(kMaxNameLength));
    layout->addWidget(fieldRow(v, QStringLiteral("真实姓名"), nameTextF));

    IDTextF = new FilteredLineEdit(v);
    IDTextF->setObjectName(QStringLiteral("IDTextF"));
    IDTextF->setPlaceholderText(QStringLiteral("请输入身份证号码"));
    IDTextF->setFilter(lengthLimit(kMaxCardLength));
    layout->addWidget(fieldRow(v, QStringLiteral("身份证号"), IDTextF));
    // Locked only for a number that is one: anything else the member types.
    if (!m_IDNum.isEmpty() && KVTBaseMethod::validateIDCardNumber(m_IDNum)) {
        // Example: a valid number handed over from activation shows grey and cannot be edited,
        // while an invalid one leaves the field empty and open.
        IDTextF->setText(m_IDNum);
        IDTextF->setReadOnly(true);
    }

    // Matches fieldRow's look but is built by hand, because it holds two image buttons and their
    // labels instead of one field.
    auto *sexRow = new QWidget(v);
    sexRow->setObjectName(QStringLiteral("fieldRow"));
    sexRow->setAttribute(Qt::WA_StyledBackground);
    sexRow->setFixedHeight(50);
    auto *sexLine = new QHBoxLayout(sexRow);
    sexLine->setContentsMargins(15, 0, 15, 0);
    auto *sexTitle = new QLabel(QStringLiteral("性别"), sexRow);
    sexTitle->setFixedWidth(80);
    sexTitle->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
    sexLine->addWidget(sexTitle);
    manBtn = new ImageButton(sexRow);
    manBtn->setObjectName(QStringLiteral("manBtn"));
    manBtn->setFixedSize(24, 24);
    womanBtn = new ImageButton(sexRow);
    womanBtn->setObjectName(QStringLiteral("womanBtn"));
    womanBtn->setFixedSize(24, 24);
    const auto sexTitleLabel = [sexRow](const QString &text) {
        auto *label = new QLabel(text, sexRow);
        label->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
        return label;
    };
    sexLine->addWidget(manBtn);
    sexLine->addWidget(sexTitleLabel(QStringLiteral("男")));
    sexLine->addSpacing(30);
    sexLine->addWidget(womanBtn);
    sexLine->addWidget(sexTitleLabel(QStringLiteral("女")));
    sexLine->addStretch();
    layout->addWidget(sexRow);

    layout->addSpacing(30);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(30, 0, 30, 0);
    nextBtn = new QPushButton(QStringLiteral("提交认证"), v);
    nextBtn->setObjectName(QStringLiteral("nextBtn"));
    buttonRow->addWidget(nextBtn);
    layout->addLayout(buttonRow);
    layout->addStretch();

    phoneLabel = new QLabel(v);
    phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    phoneLabel->setAlignment(Qt::AlignCenter);
    phoneLabel->setTextFormat(Qt::RichText);
    // The number is a deployment value: escaped, and coloured as the link.
    const QString number = Hotline::displayText();
    const QString text = QStringLiteral("如有疑问请拨打客服热线：%1").arg(number);
    // The whole line is escaped first, and then the escaped number is swapped for the link, so a
    // number holding HTML characters is matched in its escaped form.
    QString rich = text.toHtmlEscaped();
    // With an empty number the line stays plain text with no link, so telButton cannot be reached
    // from the label.
    if (!number.isEmpty()) {
        rich.replace(number.toHtmlEscaped(),
                     QStringLiteral("<a href=\"tel\" style=\"color: rgb(108,171,251); text-decoration: none;\">%1</a>")
                         .arg(number.toHtmlEscaped()));
    }
    phoneLabel->setText(rich);
    phoneLabel->setStyleSheet(QStringLiteral("color: #999999; font-size: 13px;"));
    phoneLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The href is never read: activating the link always opens telButton's alert.
    connect(phoneLabel, &QLabel::linkActivated, this, &KVTRealNameAuthController::telButton);
    layout->addWidget(phoneLabel);

    // Man is selected on every load, whatever was chosen before.
    m_isMan = true;
    setSexImages();

    connect(nextBtn, &QPushButton::clicked, this, &KVTRealNameAuthController::nextBtnClick);
    connect(manBtn, &ImageButton::clicked, this, &KVTRealNameAuthController::manButtonClick);
    connect(womanBtn, &ImageButton::clicked, this, &KVTRealNameAuthController::womanBtnClick);
}

void KVTRealNameAuthController::setSexImages()
{
    // The chosen button always gets login@2_09 and the other login@2_07, so exactly one shows as
    // selected.
    manBtn->setImage(NamedImage::pixmap(m_isMan ? QStringLiteral("login@2_09") : QStringLiteral("login@2_07")));
    womanBtn->setImage(NamedImage::pixmap(m_isMan ? QStringLiteral("login@2_07") : QStringLiteral("login@2_09")));
}

void KVTRealNameAuthController::manButtonClick()
{
    m_isMan = true;
    setSexImages();
}

void KVTRealNameAuthController::womanBtnClick()
{
    m_isMan = false;
    setSexImages();
}

void KVTRealNameAuthController::nextBtnClick()
{
    if (m_request.isOut())
        return;
    const QString name = nameTextF->text();
    const QString card = IDTextF->text();
    // Checks stop at the first problem: empty name, then empty card, then a card that fails
    // validateIDCardNumber.
    if (name.isEmpty()) {
        makeToastTip(QStringLiteral("请输入真实姓名！"));
        return;
    }
    if (card.isEmpty()) {
        makeToastTip(QStringLiteral("请输入身份证号码！"));
        return;
    }
    if (!KVTBaseMethod::validateIDCardNumber(card)) {
        makeToastTip(QStringLiteral("请输入正确的身份证格式!"));
        return;
    }
    FormParameters form;
    form.add(QStringLiteral("name"), name).add(QStringLiteral("identify"), card);
    // The uid is added only when a user is known; without one the form carries just name and
    // identify.
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    if (!uid.isEmpty())
        form.add(QStringLiteral("uid"), uid);
    m_request.begin();
    // Skipping would leave the screen before its outcome shows.
    if (rightBarItem)
        rightBarItem->setEnabled(false);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("realnameVerify")), form,
        [this](const QJsonObject &answer) {
            // requestEnded ends the guard and turns skip back on, whatever the outcome.
            requestEnded();
            const qint64 code = KVTExtension::errorCode(answer);
            // Code 2 gets an alert with one button that does nothing more, other non-zero codes
            // only toast, and 0 goes on to verified.
            if (code == 2) {
                setAlert(new STAlertView(QString(), KVTExtension::errorMessage(answer), QStringLiteral("确定"),
                                         [] {}, this));
                return;
            }
            if (code != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            verified();
        },
        [this](const RequestError &) {
            requestEnded();
            makeToastTip(kNetworkDown);
        },
        this);
}

// Pairs with the begin and the skip disable in nextBtnClick; the null test covers PUSHBACK, which
// has no skip item.
void KVTRealNameAuthController::requestEnded()
{
    m_request.end();
    if (rightBarItem)
        rightBarItem->setEnabled(true);
}

void KVTRealNameAuthController::verified()
{
    makeToastTip(QStringLiteral("实名认证成功！"));
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    // Settings are saved under the uid, so nothing is stored without a known user; the toast still
    // shows and the screen still moves on.
    if (!uid.isEmpty()) {
        auto setting = KVTSetting::userSettingWithUid(uid);
        setting->user().uid = uid;
        setting->user().isVerify = QStringLiteral("1");
        setting->save();
    }
    // The 2000 ms wait leaves the success toast visible before leaving. PUSHBACK pops back to the
    // opener, and any other flow opens a new tab shell.
    DelayedStep::after(this, 2000, [this] {
        if (m_from == kPushBack) {
            if (NavigationContainer *nav = navigationController())
                nav->popViewControllerAnimated(true);
        } else {
            ShellHooks::showNewShell(window());
        }
    });
}

void KVTRealNameAuthController::backBtn()
{
    // These two flows close the screen by dismissing it; PUSHBACK and any other value pop, and
    // nothing happens without a navigation container.
    if (m_from == QLatin1String("FROMREGISTER") || m_from == QLatin1String("KFROMCHP")) {
        dismissViewControllerAnimated(true);
    } else if (NavigationContainer *nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
}

void KVTRealNameAuthController::skipBtnclick()
{
    // Skip goes straight to the new tab shell, the same end as a success outside PUSHBACK.
    ShellHooks::showNewShell(window());
}

void KVTRealNameAuthController::telButton()
{
    const QString number = Hotline::displayText();
    // Cancel does nothing; the call button opens the tel URL only when Hotline gives a non-empty
    // one.
    setAlert(new STAlertView(QStringLiteral("温馨提示"), QStringLiteral("是否拨打客服热线\n") + number,
                             QStringLiteral("取消"), QStringLiteral("拨打"), [] {},
                             [] {
                                 const QUrl tel = Hotline::telUrl();
                                 if (!tel.isEmpty())
                                     UrlOpener::openURL(tel);
                             },
                             this));
}
