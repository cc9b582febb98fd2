/*
 * A form for a delivery address with two modes chosen by m_type: 1 adds an address, and 2 edits
 * m_editModel, whose fields fill the form when the view loads. Fields take focus only through
 * eventFilter, which will not move editing to another field while the name or street is over its
 * limit, and filters cap the phone and post code lengths as they are typed. The region comes from
 * a province screen pushed once the region list has been fetched; the delegate callbacks store the
 * province and then commit it together with the city. OKBtnClick checks the fields in a fixed
 * order and shows the first message that applies, then send() posts the form, blocks repeat taps
 * through m_saving and pops the screen on success.
 */
#include "mall/address/KVTAddAddressController.h"

#include "mall/address/KVTSelectProvinceController.h"
#include "platform/FilteredLineEdit.h"
#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets the storyboard build this form by the name "ManageAddress" and the identifier "AddAddress".
Storyboard::Registration registration(QStringLiteral("ManageAddress"), QStringLiteral("AddAddress"),
                                      [] { return new KVTAddAddressController; });

const QString kNetworkDown = KVTExtension::networkFailure();
const QString kNameTooLong = QStringLiteral("收货人姓名最多支持20个字符");
const QString kStreetTooLong = QStringLiteral("收货地址最多支持40个字符");
const QString kNoRegion = QStringLiteral("请输入收货地址！");
const QString kRegionPlaceholder = QStringLiteral("收货地址");

// An empty field still sends its key with the empty text.
QString text(const QLineEdit *field)
{
    // A missing field reads as empty.
    const QString t = field ? field->text() : QString();
    return t.isNull() ? QStringLiteral("") : t;
}

// A white row with an 80-wide title on the left and the field taking the rest, 48 high, with 15 of
// margin on each side.
QWidget *row(QWidget *parent, const QString &title, QWidget *field)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("formRow"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(15, 0, 15, 0);
    auto *label = new QLabel(title, w);
    label->setFixedWidth(80);
    label->setObjectName(QStringLiteral("rowTitle"));
    h->addWidget(label);
    h->addWidget(field, 1);
    w->setFixedHeight(48);
    return w;
}
} // namespace

const QString KVTAddAddressController::kIncompleteAddress = QStringLiteral("地址信息不完整");

KVTAddAddressController::KVTAddAddressController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("收货地址"));
}

void KVTAddAddressController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    v->setStyleSheet(QStringLiteral(
        "QWidget#formRow { background: white; border-bottom: 1px solid #e5e5e5; }"
        "QLabel#rowTitle { color: #232323; font-size: 15px; }"
        "QLineEdit { border: none; font-size: 14px; background: transparent; color: #353535; }"
        "QPushButton#provinceBtn { border: none; background: transparent; text-align: left; }"
        "QPushButton#OKBtn { background: #ff782f; color: white; border: none; border-radius: 4px;"
        " font-size: 17px; min-height: 44px; }"
        "QPushButton#OKBtn:pressed { border-image: url(:/images/loginClicked.svg); }"));
    // Autofill with the palette paints the grey behind and between the white rows.
    v->setAutoFillBackground(true);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    v->setPalette(pal);

    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 10, 0, 20);
    layout->setSpacing(0);

    nameLabel = new QLineEdit(v);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setPlaceholderText(QStringLiteral("请输入收货人姓名"));
    mobileLabel = new FilteredLineEdit(v);
    mobileLabel->setObjectName(QStringLiteral("mobileLabel"));
    mobileLabel->setPlaceholderText(QStringLiteral("请输入收货人手机号"));
    mobileLabel->setInputMethodHints(Qt::ImhDigitsOnly);
    detialAddressLabel = new QLineEdit(v);
    detialAddressLabel->setObjectName(QStringLiteral("detialAddressLabel"));
    detialAddressLabel->setPlaceholderText(QStringLiteral("请输入详细地址"));
    postNOLabel = new FilteredLineEdit(v);
    postNOLabel->setObjectName(QStringLiteral("postNOLabel"));
    postNOLabel->setPlaceholderText(QStringLiteral("请输入邮政编码"));
    postNOLabel->setInputMethodHints(Qt::ImhDigitsOnly);

    provinceBtn = new QPushButton(v);
    provinceBtn->setObjectName(QStringLiteral("provinceBtn"));
    // The region label and arrow sit in a layout inside the button, so a tap anywhere on the row
    // is a click.
    auto *regionLayout = new QHBoxLayout(provinceBtn);
    regionLayout->setContentsMargins(0, 0, 0, 0);
    provinceLabel = new QLabel(kRegionPlaceholder, provinceBtn);
    provinceLabel->setObjectName(QStringLiteral("provinceLabel"));
    // Region names come from the service: text, never markup.
    provinceLabel->setTextFormat(Qt::PlainText);
    provinceLabel->setStyleSheet(QStringLiteral("color: #c7c7cd; font-size: 14px;"));
    regionLayout->addWidget(provinceLabel, 1);
    auto *arrow = new QLabel(QStringLiteral("›"), provinceBtn);
    arrow->setStyleSheet(QStringLiteral("color: #c7c7cd; font-size: 20px;"));
    regionLayout->addWidget(arrow);
    provinceBtn->setMinimumHeight(40);

    layout->addWidget(row(v, QStringLiteral("收货人"), nameLabel));
    layout->addWidget(row(v, QStringLiteral("手机号码"), mobileLabel));
    layout->addWidget(row(v, QStringLiteral("所在地区"), provinceBtn));
    layout->addWidget(row(v, QStringLiteral("详细地址"), detialAddressLabel));
    layout->addWidget(row(v, QStringLiteral("邮政编码"), postNOLabel));
    layout->addSpacing(30);
    OKBtn = new QPushButton(QStringLiteral("保存"), v);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(15, 0, 15, 0);
    buttonRow->addWidget(OKBtn);
    layout->addLayout(buttonRow);
    layout->addStretch();

    // Prefills only in edit mode with a model present; the ids are copied so modifyAddress can
    // send without the region being picked again.
    if (m_editModel && m_type == 2) {
        nameLabel->setText(m_editModel->name);
        mobileLabel->setText(m_editModel->mobile);
        detialAddressLabel->setText(m_editModel->address);
        postNOLabel->setText(m_editModel->postCode);
        showRegion(m_editModel->provinceName, m_editModel->cityName);
        m_cityId = m_editModel->cityId;
        m_provinceId = m_editModel->provinceId;
    }

    for (QLineEdit *field : {nameLabel.data(), static_cast<QLineEdit *>(mobileLabel.data()), detialAddressLabel.data(),
                             static_cast<QLineEdit *>(postNOLabel.data())}) {
        // Editing starts only through the check on a tap (see eventFilter).
        field->setFocusPolicy(Qt::NoFocus);
        // Each field's mouse presses pass through eventFilter first.
        field->installEventFilter(this);
    }
    for (FilteredLineEdit *field : {mobileLabel.data(), postNOLabel.data()}) {
        // The filter captures its field so textField can choose the limit for it; start is not
        // used.
        field->setFilter([this, field](const QString &current, int start, int length, const QString &replacement) {
            return textField(field, current, start, length, replacement);
        });
    }
    connect(nameLabel, &QLineEdit::returnPressed, this, &KVTAddAddressController::hiddenKeyBoard);
    connect(detialAddressLabel, &QLineEdit::returnPressed, this,
            &KVTAddAddressController::detailTextLabelHiddenKeyBoard);
    connect(provinceBtn, &QPushButton::clicked, this, &KVTAddAddressController::provinceBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &KVTAddAddressController::OKBtnClick);
}

bool KVTAddAddressController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        // Only a press on a field without focus is checked; a refused press is consumed, so focus
        // stays where it was.
        if (field && !field->hasFocus()) {
            if (!textFieldShouldBeginEditing(field))
                return true;
            field->setFocus(Qt::MouseFocusReason);
        }
    }
    return KVTBaseViewController::eventFilter(watched, event);
}

bool KVTAddAddressController::textFieldShouldBeginEditing(QLineEdit *field)
{
    // The field that is over its limit can still be tapped, so it can be shortened: with the
    // street at 41 characters, tapping the name is refused but tapping the street is allowed. The
    // street is checked first, so its message wins when both are too long.
    if (text(detialAddressLabel).size() > kStreetLimit && field != detialAddressLabel) {
        makeToastTip(kStreetTooLong);
        return false;
    }
    if (text(nameLabel).size() > kNameLimit && field != nameLabel) {
        makeToastTip(kNameTooLong);
        return false;
    }
    return true;
}

bool KVTAddAddressController::limitedChange(const QString &current, int length, const QString &replacement, int limit)
{
    // Hands the change and the field's limit to FilteredLineEdit::withinLength, which decides
    // whether the edit is allowed.
    return FilteredLineEdit::withinLength(current, length, replacement, limit);
}

bool KVTAddAddressController::textField(QLineEdit *field, const QString &current, int start, int length,
                                        const QString &replacement) const
{
    Q_UNUSED(start);
    // Fields other than the phone and post code accept any change.
    if (field == mobileLabel)
        return limitedChange(current, length, replacement, kMobileLimit);
    if (field == postNOLabel)
        return limitedChange(current, length, replacement, kPostCodeLimit);
    return true;
}

void KVTAddAddressController::hiddenKeyBoard()
{
    // Return does not leave the name field while it is over the limit.
    if (text(nameLabel).size() > kNameLimit) {
        makeToastTip(kNameTooLong);
        return;
    }
    nameLabel->clearFocus();
}

void KVTAddAddressController::detailTextLabelHiddenKeyBoard()
{
    if (text(detialAddressLabel).size() > kStreetLimit) {
        makeToastTip(kStreetTooLong);
        return;
    }
    detialAddressLabel->clearFocus();
}

void KVTAddAddressController::showRegion(const QString &provinceName, const QString &cityName)
{
    // Shows "province/city" and switches from the grey of the placeholder to dark text.
    provinceLabel->setText(QStringLiteral("%1/%2").arg(provinceName, cityName));
    provinceLabel->setStyleSheet(QStringLiteral("color: rgb(53, 53, 53); font-size: 14px;"));
}

void KVTAddAddressController::provinceBtnClick()
{
    // The overlay stays up until one of the two callbacks hides it.
    showProgressOverlay();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("getSSQ")), FormParameters(),
        [this](const QJsonObject &answer) {
            hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // The list is kept on the controller and handed to the next screen.
            m_provinceDataSource = KVTProvinceModel::listFromData(answer.value(QStringLiteral("data")));
            Screen *next = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("SelectProvince"));
            // If the storyboard returns some other type, the screen is still pushed, but without a
            // delegate or data.
            if (auto *provinces = qobject_cast<KVTSelectProvinceController *>(next)) {
                provinces->setDelegate(this);
                provinces->setProvinceDataSource(m_provinceDataSource);
            }
            if (NavigationContainer *nav = navigationController())
                nav->pushViewController(next, true);
            else
                next->deleteLater();
        },
        [this](const RequestError &) {
            hideProgressOverlay();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTAddAddressController::KVTSelectProvinceControllerDidChooseProvince(const KVTProvinceModel &province)
{
    // Picking a province only stores it; the ids and the label change only once a city is chosen.
    m_pickedProvince = province;
}

void KVTAddAddressController::KVTSelectCityControllerDidChooseCity(const KVTCityModel &city)
{
    // Province and city change together, so a province whose city list was
    // left without a choice never pairs with another province's city.
    if (!m_pickedProvince)
        return;
    // The province and city ids are set together.
    m_province = m_pickedProvince;
    m_provinceId = m_province->provinceId;
    m_city = city;
    m_cityId = city.cityId;
    showRegion(m_province->name, city.name);
}

void KVTAddAddressController::OKBtnClick()
{
    // A second tap while a save is in flight does nothing.
    if (m_saving)
        return;
    const QString name = text(nameLabel);
    const QString mobile = text(mobileLabel);
    const QString street = text(detialAddressLabel);
    const QString postCode = text(postNOLabel);
    // The region is read from the label; the placeholder text counts as nothing picked.
    const QString region = provinceLabel->text();
    QString refusal;
    if (name.isEmpty())
        refusal = QStringLiteral("请输入收货人姓名!");
    else if (name.size() > kNameLimit)
        refusal = kNameTooLong;
    else if (mobile.isEmpty())
        refusal = QStringLiteral("请输入收货人手机号!");
    else if (!KVTBaseMethod::isValidateMobile(mobile))
        refusal = QStringLiteral("手机号码格式不正确！");
    else if (region.isEmpty() || region == kRegionPlaceholder)
        refusal = kNoRegion;
    else if (street.isEmpty())
        refusal = QStringLiteral("请输入详细地址!");
    else if (street.size() > kStreetLimit)
        refusal = kStreetTooLong;
    else if (!postCode.isEmpty() && postCode.size() < kPostCodeLimit)
        refusal = QStringLiteral("邮编编码格式不正确!");
    if (!refusal.isEmpty()) {
        makeToastTip(refusal);
        return;
    }
    // An m_type other than 1 or 2 validates the form but sends nothing.
    if (m_type == 2)
        modifyAddress();
    else if (m_type == 1)
        addAddress();
}

void KVTAddAddressController::addAddress()
{
    // Add mode sends only a province and city picked on this screen; the label alone is not
    // enough.
    const QString provinceId = m_province ? m_province->provinceId : QString();
    const QString cityId = m_city ? m_city->cityId : QString();
    if (provinceId.isEmpty() || cityId.isEmpty()) {
        makeToastTip(kNoRegion);
        return;
    }
    FormParameters form;
    // county goes as empty text and tz with a fixed value.
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("shr"), text(nameLabel))
        .add(QStringLiteral("phone"), text(mobileLabel))
        .add(QStringLiteral("province"), provinceId)
        .add(QStringLiteral("city"), cityId)
        .add(QStringLiteral("address"), text(detialAddressLabel))
        .add(QStringLiteral("postCode"), text(postNOLabel))
        .add(QStringLiteral("county"), QStringLiteral(""))
        .add(QStringLiteral("tz"), QStringLiteral("lb"));
    send(QStringLiteral("addAddress"), form);
}

void KVTAddAddressController::modifyAddress()
{
    // Edit mode uses the ids, which are prefilled from the model or replaced by a newly picked
    // pair.
    if (m_provinceId.isEmpty() || m_cityId.isEmpty()) {
        makeToastTip(kNoRegion);
        return;
    }
    const QString addrId = m_editModel ? m_editModel->addrId : QString();
    // Without an addrId from the edit model there is nothing to modify, so nothing is sent.
    if (addrId.isEmpty()) {
        makeToastTip(kIncompleteAddress);
        return;
    }
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("shr"), text(nameLabel))
        .add(QStringLiteral("phone"), text(mobileLabel))
        .add(QStringLiteral("province"), m_provinceId)
        .add(QStringLiteral("city"), m_cityId)
        .add(QStringLiteral("address"), text(detialAddressLabel))
        .add(QStringLiteral("postCode"), text(postNOLabel))
        .add(QStringLiteral("addrId"), addrId)
        .add(QStringLiteral("tz"), QStringLiteral("lb"));
    send(QStringLiteral("modifyAddress"), form);
}

void KVTAddAddressController::send(const QString &path, const FormParameters &form)
{
    // Set before the request and cleared in both callbacks, which is what lets OKBtnClick work
    // again after a failure.
    m_saving = true;
    showProgressOverlay();
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(path), form,
        [this](const QJsonObject &answer) {
            m_saving = false;
            hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // Success leaves the form by popping it; without a navigation container the form
            // stays.
            if (NavigationContainer *nav = navigationController())
                nav->popViewControllerAnimated(true);
        },
        [this](const RequestError &) {
            m_saving = false;
            hideProgressOverlay();
            makeToastTip(kNetworkDown);
        },
        this);
}
