/*
 * Runs the card activation check: the member picks a document type from a drop-down, types the
 * number and taps next. Row choices map to type codes 1, 2, 3 and 5, with 1 as the default, and
 * only type 1 is checked locally as an identity-card number. The POST to verifyCardInCIS sends the
 * type, the number and the registration phone. The answer code then picks a toast, an alert or a
 * hand-off to the delegate, and the service's own card type, when given, replaces the chosen one.
 */
#include "account/register/KVTActivateController.h"

#include "account/register/KVTTypeCell.h"
#include "platform/NamedImage.h"
#include "platform/RowListModel.h"
#include "platform/TapGuard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/FormRow.h"
#include "ui/STAlertView.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNetworkDown = KVTExtension::networkFailure();
// There is no code 4.
constexpr int kCodes[] = {1, 2, 3, 5};
} // namespace

KVTActivateController::KVTActivateController(QObject *parent)
    : KVTBaseViewController(parent)
    , typeArray(typeNames())
{
}

// One shared list of type names in row order; row i shows names[i] and sends the code kCodes[i].
const QStringList &KVTActivateController::typeNames()
{
    static const QStringList names{QStringLiteral("身份证号"), QStringLiteral("军官证"), QStringLiteral("护照"),
                                   QStringLiteral("港澳通行证")};
    return names;
}

int KVTActivateController::codeForRow(int row)
{
    // Out-of-range rows fall back to 1. Example: row 2 gives 3, row 3 gives 5, and row 7 gives 1.
    return row >= 0 && row < int(std::size(kCodes)) ? kCodes[row] : 1;
}

void KVTActivateController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // Type 1 matches the first name shown on the button, so an untouched form is validated as an
    // identity card.
    m_index = 1;
    QWidget *v = view();
    v->setAutoFillBackground(true);
    v->setStyleSheet(FormRow::styleSheet()
                     + QStringLiteral("QPushButton#listBtn { border: 1px solid #dddddd; border-radius: 3px;"
                                      " background: white; text-align: left; padding: 0 6px; }"));
    auto *layout = new QVBoxLayout(v);
    // The other forms' side margins; the top stays level with the drop-down.
    layout->setContentsMargins(30, 17, 30, 30);
    layout->setSpacing(14);

    auto *typeRow = new QHBoxLayout;
    listBtn = new QPushButton(v);
    listBtn->setObjectName(QStringLiteral("listBtn"));
    listBtn->setFixedSize(92, 34);
    listBtn->setIcon(NamedImage::icon(QStringLiteral("dropDown")));
    listBtn->setLayoutDirection(Qt::RightToLeft);
    // The label sits inside the button over its left part and ignores the mouse so taps reach
    // listBtn; RightToLeft moves the drop-down icon to the right.
    typeL = new QLabel(typeArray.first(), listBtn);
    typeL->setObjectName(QStringLiteral("typeL"));
    typeL->setGeometry(8, 0, 64, 34);
    typeL->setAttribute(Qt::WA_TransparentForMouseEvents);
    numerTextF = new QLineEdit(v);
    numerTextF->setObjectName(QStringLiteral("numerTextF"));
    numerTextF->setPlaceholderText(QStringLiteral("请输入证件号码"));
    typeRow->addWidget(listBtn);
    typeRow->addSpacing(10);
    typeRow->addWidget(FormRow::make(v, numerTextF), 1);
    layout->addLayout(typeRow);

    auto *hint = new QLabel(QStringLiteral("请输入办理会员卡时登记的证件信息"), v);
    hint->setStyleSheet(QStringLiteral("color: #999999; font-size: 12px;"));
    layout->addWidget(hint);

    layout->addSpacing(16);
    nextBtn = new QPushButton(QStringLiteral("下一步"), v);
    nextBtn->setObjectName(QStringLiteral("nextBtn"));
    layout->addWidget(nextBtn);
    layout->addStretch();

    // The drop-down lies over the form, under the type button's corner.
    typeTableView = new QListView(v);
    typeTableView->setObjectName(QStringLiteral("typeTableView"));
    // Fixed geometry outside the layout lets the list float over the form; the top of 17 matches
    // the layout's top margin.
    typeTableView->setGeometry(15, 17, 92, 180);
    typeTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    typeTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    typeTableView->setFrameShape(QFrame::Box);
    typeTableView->setStyleSheet(QStringLiteral("QListView { border: 1px solid #dddddd; background: white; }"));
    m_typeModel = new RowListModel(typeTableView);
    typeTableView->setModel(m_typeModel);
    auto *cell = new KVTTypeCell(typeTableView);
    // A tapped row reports its index, which didSelectRow turns into a type code.
    connect(cell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &i) { didSelectRow(i.row()); });
    typeTableView->hide();
    TapGuard::treatAsMenu(typeTableView);

    connect(listBtn, &QPushButton::clicked, this, &KVTActivateController::openBtnClick);
    connect(nextBtn, &QPushButton::clicked, this, &KVTActivateController::nextBtnClick);
}

void KVTActivateController::openBtnClick()
{
    // Opening again only reloads: the list closes by a choice.
    m_isOpen = true;
    QVariantList rows;
    for (const QString &name : typeArray)
        rows.append(name);
    // The rows are rebuilt from typeArray on every open.
    m_typeModel->setRows(rows);
    typeTableView->show();
    typeTableView->raise();
}

void KVTActivateController::didSelectRow(int row)
{
    // Indexes outside the list are ignored and the list stays open.
    if (row < 0 || row >= typeArray.size())
        return;
    // Example: tapping 护照 (row 2) sets m_index to 3 and shows that name on the button.
    m_index = codeForRow(row);
    typeL->setText(typeArray.at(row));
    typeTableView->hide();
    m_isOpen = false;
}

void KVTActivateController::showAlert(const QString &message, std::function<void()> onButton)
{
    // The alert's single button runs onButton; callers pass an empty function when no follow-up is
    // needed.
    setAlert(new STAlertView(QString(), message, QStringLiteral("确定"), std::move(onButton)));
}

void KVTActivateController::nextBtnClick()
{
    if (m_request.isOut())
        return;
    // A null phone or number is swapped for an empty, non-null string before it enters the form.
    if (m_registPhone.isNull())
        m_registPhone = QStringLiteral("");
    QString number = numerTextF->text();
    if (number.isNull())
        number = QStringLiteral("");
    // Only type 1 gets the local format check; the other documents go to the service as typed.
    if (m_index == 1 && !KVTBaseMethod::validateIDCardNumber(number)) {
        makeToastTip(QStringLiteral("请输入正确的身份证格式!"));
        return;
    }
    const QString chosenType = QString::number(m_index);
    FormParameters form;
    form.add(QStringLiteral("cardType"), chosenType)
        .add(QStringLiteral("cardId"), number)
        .add(QStringLiteral("registPhone"), m_registPhone);
    m_request.begin();
    // The phone is copied at send time, so the alert's hand-off uses the number that was actually
    // sent.
    const QString phone = m_registPhone;
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("verifyCardInCIS")), form,
        [this, chosenType, number, phone](const QJsonObject &answer) {
            m_request.end();
            const qint64 code = KVTExtension::errorCode(answer);
            // Code 1 only toasts; the card type in the answer is not read.
            if (code == 1) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // The service's own card type, when it names one, travels on.
            QString cardType = chosenType;
            // The service's cardType replaces the choice only when data is an object and the value
            // maps to non-empty text. Example: choosing row 2 sends 3, and if data.cardType reads
            // 1, the delegate gets 1.
            const QJsonValue data = answer.value(QStringLiteral("data"));
            QString served;
            if (data.isObject() && JsonMapper::textFromJson(data.toObject().value(QStringLiteral("cardType")), &served)
                && !served.isEmpty())
                cardType = served;
            if (code == 0) {
                // Code 0 hands the type and number to the delegate, if one is still set.
                if (auto *d = m_delegate.get())
                    d->KVTActivateControllerClickNextBtn(this, cardType, number);
            } else if (code == 4) {
                // The alert can outlive the screen, so the button checks the QPointer before it
                // reaches the delegate; code 4 leads on to setting a password with the phone that
                // was sent.
                QPointer<KVTActivateController> self(this);
                showAlert(KVTExtension::errorMessage(answer), [self, cardType, number, phone] {
                    if (!self)
                        return;
                    if (auto *d = self->m_delegate.get())
                        d->KVTGoToSetPassword(self, cardType, number, phone);
                });
            } else if (code == 2) {
                // Code 2 only informs; its button does nothing else.
                showAlert(KVTExtension::errorMessage(answer), {});
            } else {
                makeToastTip(KVTExtension::errorMessage(answer));
            }
        },
        [this](const RequestError &) {
            m_request.end();
            makeToastTip(kNetworkDown);
        },
        this);
}
