/*
 * First step of recovering a password: checks the mobile number's format locally, asks the service
 * through "checkMobile" whether it is known, and on success pushes the "FindPasswordStep2" screen
 * carrying that mobile. m_request keeps a second tap from sending again while the check is out.
 */
#include "account/password/KVTFindPasswordController.h"

#include "account/login/AccountNavigation.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormChecks.h"
#include "ui/FormRow.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("FindPassword"),
                                      [] { return new KVTFindPasswordController; });
} // namespace

KVTFindPasswordController::KVTFindPasswordController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("找回密码"));
}

void KVTFindPasswordController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    auto *layout = FormRow::column(v);

    phoneTextF = FormRow::field(v, QStringLiteral("phoneTextF"), QStringLiteral("请输入注册时的手机号码"));
    layout->addWidget(FormRow::make(v, phoneTextF));

    nextBtn = FormRow::submitButton(v, layout, QStringLiteral("下一步"));
    connect(nextBtn, &QPushButton::clicked, this, &KVTFindPasswordController::nextBtnClick);
}

void KVTFindPasswordController::nextBtnClick()
{
    if (m_request.isOut())
        return;
    const QString mobile = phoneTextF->text();
    // mobileFailure returns a null string for an acceptable number, and the toast text otherwise.
    const QString failure = FormChecks::mobileFailure(mobile);
    if (!failure.isNull()) {
        makeToastTip(failure);
        return;
    }
    FormParameters form;
    form.add(QStringLiteral("mobile"), mobile);
    m_request.begin();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("checkMobile")), form,
        [this, mobile](const QJsonObject &answer) {
            m_request.end();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            Screen *next = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("FindPasswordStep2"));
            next->setProperty("mobile", mobile);
            AccountNavigation::push(this, next);
        },
        [this](const RequestError &) {
            m_request.end();
            // Unlike the failure handlers of the two password screens, which end silently, a
            // network failure here shows a toast.
            makeToastTip(KVTExtension::networkFailure());
        },
        this);
}
