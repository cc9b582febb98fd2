/*
 * A feedback page with a placeholder text view, a counter of characters left, a submit button and
 * a hotline row. Typing updates the counter. sumBit checks the text and the signed-in user, posts
 * both to the service and, on success, leaves the page after m_popDelayMs. m_sending blocks a
 * second submit while a request or that delay is pending. On 375-wide screens the keyboard manager
 * is off between appearing and disappearing.
 */
#include "content/help/KVTFeedBackController.h"

#include "content/help/GTPlaceholderTextView.h"
#include "platform/KeyboardManager.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "platform/UrlOpener.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/Hotline.h"
#include "ui/STAlertView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Lets Storyboard::instantiate build this page from the "More" and "feedback" names.
Storyboard::Registration registration(QStringLiteral("More"), QStringLiteral("feedback"),
                                      [] { return new KVTFeedBackController; });
} // namespace

KVTFeedBackController::KVTFeedBackController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("意见反馈"));
}

QString KVTFeedBackController::wordsText(const QString &text)
{
    // Counts UTF-16 code units: 290 typed gives "10/300", and 305 gives "-5/300".
    return QStringLiteral("%1/%2").arg(kMaxLength - text.size()).arg(kMaxLength);
}

void KVTFeedBackController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("feedbackPage"));
    view()->setStyleSheet(QStringLiteral("#feedbackPage { background: #f1f2f6; }"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);

    m_feedBackTextView = new GTPlaceholderTextView(view());
    m_feedBackTextView->setObjectName(QStringLiteral("feedBackTextView"));
    // The text box is 118 high on 375-wide screens and 153 on any other width.
    m_feedBackTextView->setFixedHeight(MainScreen::width() == 375 ? 118 : 153);
    m_feedBackTextView->setStyleSheet(QStringLiteral("QTextEdit { background: white; border: 1px solid #e5e5e5;"
                                                     " border-radius: 4px; font-size: 14px; padding: 4px; }"));
    layout->addWidget(m_feedBackTextView);

    // Starts at "300/300" for the empty text.
    m_wordsLabel = new QLabel(wordsText(QString()), view());
    m_wordsLabel->setObjectName(QStringLiteral("wordsLabel"));
    m_wordsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_wordsLabel->setStyleSheet(QStringLiteral("QLabel { color: #999999; font-size: 13px; }"));
    layout->addWidget(m_wordsLabel);

    m_commitBen = new QPushButton(QStringLiteral("提交"), view());
    m_commitBen->setObjectName(QStringLiteral("commitBen"));
    m_commitBen->setFixedHeight(44);
    // Rounded with radius 10.
    m_commitBen->setStyleSheet(QStringLiteral("QPushButton { background: #ff782f; color: white; border: none;"
                                              " border-radius: 10px; font-size: 16px; }"
                                              "QPushButton:disabled { background: #ffb48c; }"));
    layout->addSpacing(10);
    layout->addWidget(m_commitBen);

    // "客服热线 <number>", the number blue and underlined; a tap offers to dial.
    auto *phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(0);
    auto *phoneNumLabel = new QLabel(QStringLiteral("客服热线 "), view());
    phoneNumLabel->setObjectName(QStringLiteral("phoneNumLabel"));
    phoneNumLabel->setStyleSheet(QStringLiteral("QLabel { color: #666666; font-size: 13px; }"));
    m_phoneNumButton = new QPushButton(Hotline::displayText(), view());
    m_phoneNumButton->setObjectName(QStringLiteral("phoneNumButton"));
    m_phoneNumButton->setFlat(true);
    m_phoneNumButton->setCursor(Qt::PointingHandCursor);
    m_phoneNumButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(85, 162, 255); border: none; padding: 0; }"));
    QFont numberFont = m_phoneNumButton->font();
    numberFont.setPixelSize(13);
    numberFont.setUnderline(true);
    m_phoneNumButton->setFont(numberFont);
    phoneRow->addStretch(1);
    phoneRow->addWidget(phoneNumLabel);
    phoneRow->addWidget(m_phoneNumButton);
    phoneRow->addStretch(1);
    layout->addSpacing(10);
    layout->addLayout(phoneRow);
    layout->addStretch(1);

    connect(m_feedBackTextView, &QTextEdit::textChanged, this, &KVTFeedBackController::textViewDidChange);
    connect(m_commitBen, &QPushButton::clicked, this, &KVTFeedBackController::sumBit);
    connect(m_phoneNumButton, &QPushButton::clicked, this, &KVTFeedBackController::phoneCall);
}

void KVTFeedBackController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Set on each appearance, but setPlaceholder recomputes only when the text differs.
    m_feedBackTextView->setPlaceholder(QStringLiteral("请详细描述您的问题或建议"));
    // Only stored, so the new colour shows on the viewport's next repaint.
    m_feedBackTextView->setPlaceholderTextColor(Qt::lightGray);
}

void KVTFeedBackController::viewDidAppear(bool animated)
{
    KVTBaseViewController::viewDidAppear(animated);
    // On 375-wide screens the keyboard manager would push the form about;
    // it is off while the page shows and set back as found afterwards.
    if (MainScreen::width() == 375 && !m_keyboardManagerTurnedOff) {
        m_wasKeyboardManagerEnabled = KeyboardManager::shared()->isEnabled();
        m_keyboardManagerTurnedOff = true;
        KeyboardManager::shared()->setEnabled(false);
    }
}

void KVTFeedBackController::viewWillDisappear(bool animated)
{
    KVTBaseViewController::viewWillDisappear(animated);
    // Restores only what viewDidAppear saved, so other widths leave the manager untouched.
    if (m_keyboardManagerTurnedOff) {
        m_keyboardManagerTurnedOff = false;
        KeyboardManager::shared()->setEnabled(m_wasKeyboardManagerEnabled);
    }
}

void KVTFeedBackController::textViewDidChange()
{
    m_wordsLabel->setText(wordsText(m_feedBackTextView->text()));
}

void KVTFeedBackController::setSending(bool sending)
{
    m_sending = sending;
    // The button is checked because it exists only after viewDidLoad.
    if (m_commitBen)
        m_commitBen->setEnabled(!sending);
}

void KVTFeedBackController::sumBit()
{
    // A request or the delay after a success is still pending.
    if (m_sending)
        return;
    const QString text = m_feedBackTextView->text();
    if (text.isEmpty()) {
        makeToastTip(QStringLiteral("提交内容不能为空!"));
        return;
    }
    // Anything over 300 code units is refused here, matching the counter's negative count.
    if (text.size() > kMaxLength) {
        makeToastTip(QStringLiteral("您输入的文字不能超过300字哦~"));
        return;
    }
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    // Without a user id the form would go out cut short.
    if (uid.isNull()) {
        makeToastTip(QStringLiteral("您没有登陆，请先登录"));
        return;
    }
    FormParameters form;
    form.add(QStringLiteral("userId"), uid).add(QStringLiteral("text"), text);
    // Disables the button until an answer comes.
    setSending(true);
    // The answer may arrive after the page is gone; self is null then, and each callback returns
    // early.
    QPointer<KVTFeedBackController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("feedbackPages")), form,
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            self->setSending(false);
            // Any nonzero error code shows the service's message, and submit is enabled again.
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            self->makeToastTip(QStringLiteral("您的意见已反馈成功!"));
            // Stays put meanwhile, so a second submit is refused.
            self->setSending(true);
            // With self as the context, the timer is dropped if the page is destroyed first.
            QTimer::singleShot(self->m_popDelayMs, self, [self] {
                if (!self)
                    return;
                // Enabled again even when the page is not popped, so the user can submit once
                // more.
                self->setSending(false);
                NavigationContainer *nav = self->navigationController();
                // Only while the page is on top: never pop a screen above it.
                if (nav && nav->topViewController() == self)
                    nav->popViewControllerAnimated(true);
            });
        },
        [self](const RequestError &) {
            if (!self)
                return;
            // Any request failure enables submit again and shows the generic network message.
            self->setSending(false);
            self->makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

void KVTFeedBackController::phoneCall()
{
    const QUrl tel = Hotline::telUrl();
    // The confirm button opens the tel URL, and cancel does nothing.
    auto *prompt = new STAlertView(
        QStringLiteral("温馨提示"), QStringLiteral("是否拨打客服热线\n") + Hotline::displayText(),
        QStringLiteral("取消"), QStringLiteral("拨打"), [] {},
        [tel] {
            // An empty URL just closes the prompt.
            if (!tel.isEmpty())
                UrlOpener::openURL(tel);
        });
    // Handed to the base controller, which alertView() reads back.
    setAlert(prompt);
}
