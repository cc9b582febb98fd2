/*
 * Runs the account page: an avatar row, a list of info and link rows, and a logout button. Each
 * appearance reloads the member record from "accountManagement", fills it into the session
 * member's stored settings, and refreshes the rows and the avatar. A tapped avatar opens a photo
 * sheet; a picked image is squared, JPEG-encoded and uploaded, and the returned address is saved.
 * Link rows push their screens, and logout goes through LogoutRequest before a new shell replaces
 * the window. While an upload or the logout is out, holdScreen blocks back navigation and flags
 * block repeats.
 */
#include "account/manage/KVTAccountMangerController.h"

#include "account/login/AccountNavigation.h"
#include "account/login/LogoutRequest.h"
#include "account/manage/KVTAvatarUploadClient.h"
#include "platform/ActionSheet.h"
#include "platform/AlertPanel.h"
#include "platform/NavigationContainer.h"
#include "platform/PhotoLibraryPicker.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/TitleValueRowDelegate.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/MaskedText.h"
#include "ui/STAlertView.h"
#include "ui/ShellHooks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The factory is registered under "Mine"/"account" for Storyboard::instantiate.
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("account"),
                                      [] { return new KVTAccountMangerController; });

const QString kNetworkDown = KVTExtension::networkFailure();
// The same side is used for the fixed size and for the elliptical mask, so the avatar shows as a
// 36-pixel circle.
constexpr int kAvatarSide = 36;
} // namespace

KVTAccountMangerController::KVTAccountMangerController(QObject *parent)
    : KVTBaseTableViewController(parent)
{
    setTitle(QStringLiteral("账户管理"));
}

KVTAccountMangerController::~KVTAccountMangerController()
{
    // The sheet lives on the window, not in this page's view.
    if (m_photoSheet)
        m_photoSheet->close();
}

void KVTAccountMangerController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    // Replaced again in the logout handler before the session is cleared.
    m_userM = KVTUserModel::sharedUserModel();
    QWidget *v = view();
    v->setStyleSheet(QStringLiteral(
        "QPushButton#headRow { background: white; border: none; }"
        "QPushButton#outLoginBtn { background: #ff782f; color: white; border: none; border-radius: 22px;"
        " font-size: 18px; min-height: 44px; margin: 20px 30px; }"));
    // Relies on the base class having given the view a QVBoxLayout. headRow is inserted at index 0
    // so it sits above the table.
    auto *layout = qobject_cast<QVBoxLayout *>(v->layout());
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(0);

    headRow = new QPushButton(v);
    headRow->setObjectName(QStringLiteral("headRow"));
    headRow->setFixedHeight(44);
    headRow->setCursor(Qt::PointingHandCursor);
    auto *headLine = new QHBoxLayout(headRow);
    headLine->setContentsMargins(15, 0, 15, 0);
    auto *headTitle = new QLabel(QStringLiteral("头像"), headRow);
    headTitle->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
    headLine->addWidget(headTitle);
    headLine->addStretch();
    headImageView = new QLabel(headRow);
    headImageView->setObjectName(QStringLiteral("headImageView"));
    headImageView->setFixedSize(kAvatarSide, kAvatarSide);
    headImageView->setScaledContents(true);
    headImageView->setMask(QRegion(0, 0, kAvatarSide, kAvatarSide, QRegion::Ellipse));
    headLine->addWidget(headImageView);
    layout->insertWidget(0, headRow);
    connect(headRow, &QPushButton::clicked, this, &KVTAccountMangerController::actionButton);

    QTableView *table = tableView();
    m_rows = new RowListModel(this);
    table->setModel(m_rows);
    auto *delegate = new TitleValueRowDelegate(table);
    // Rows take their content's height, so the gap rows keep their own 10-pixel height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // A tap on the partly hidden last row (small screens) must not scroll
    // the list to it: the page would come back shifted.
    table->setAutoScroll(false);
    table->setStyleSheet(QStringLiteral("QTableView { background: #f1f2f6; }"));
    // Only rows carrying "action" respond. Info rows carry "info" instead and gap rows carry
    // neither, so tapping them does nothing.
    connect(delegate, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        const QJsonObject row = index.data(RowListModel::RowRole).toJsonObject();
        if (row.contains(QLatin1String("action")))
            didSelectRow(Row(row.value(QLatin1String("action")).toInt()));
    });

    outLoginBtn = new QPushButton(QStringLiteral("退出登录"), v);
    outLoginBtn->setObjectName(QStringLiteral("outLoginBtn"));
    layout->addWidget(outLoginBtn);
    connect(outLoginBtn, &QPushButton::clicked, this, &KVTAccountMangerController::outLoginBtnClick);

    m_upload = new KVTAvatarUploadClient(this);
    // m_user is still default at this point; the picture is set again once getUserInfoData
    // answers.
    RemoteImageLoader::setImage(headImageView, m_user.userPic, QStringLiteral("登陆后"));
    showRows();
}

void KVTAccountMangerController::showRows()
{
    // The reload answer calls this as well, so it waits until viewDidLoad has built the model.
    if (!m_rows)
        return;
    // Gaps are 10 pixels high. Info rows show no chevron and carry "info", so they are not
    // tappable; link rows carry "action".
    const auto gap = [] { return QJsonObject{{"gap", true}, {"height", 10}}; };
    const auto info = [](Row action, const QString &title, const QString &value) {
        return QJsonObject{{"title", title}, {"value", value}, {"chevron", false}, {"info", int(action)}};
    };
    const auto link = [](Row action, const QString &title, const QString &value = QString()) {
        return QJsonObject{{"title", title}, {"value", value}, {"action", int(action)}};
    };
    // The order is three info rows, a gap, the password and gesture links, a gap, real-name with
    // its verification state, a gap, then addresses. The password, gesture and address rows show
    // no value.
    m_rows->setRows({info(NameRow, QStringLiteral("姓名"), m_name), info(SexRow, QStringLiteral("性别"), m_sex),
                     info(LoginNameRow, QStringLiteral("登录名"), m_loginName), gap(),
                     link(PasswordRow, QStringLiteral("登录密码")), link(GestureRow, QStringLiteral("手势密码")),
                     gap(), link(RealNameRow, QStringLiteral("实名认证"), m_identification), gap(),
                     link(AddressRow, QStringLiteral("收货地址"))});
}

void KVTAccountMangerController::viewWillAppear(bool animated)
{
    KVTBaseTableViewController::viewWillAppear(animated);
    getUserInfoData();
}

void KVTAccountMangerController::getUserInfoData()
{
    // Only the latest reload's answer is shown.
    const int reload = ++m_reloads;
    showProgressOverlay();
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("accountManagement")), form,
        [this, reload](const QJsonObject &answer) {
            if (reload != m_reloads)
                return;
            hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const QString uid = KVTUserModel::sharedUserModel()->uid();
            auto setting = KVTSetting::userSettingWithUid(uid);
            KVTUser record = setting->user();
            // The answer is filled into the stored record, not into a fresh one.
            JsonMapper::fill(record, answer.value(QLatin1String("data")).toObject());
            // The record stays the session's member: the settings file is
            // named after it, whatever id the answer carries.
            record.uid = uid;
            setting->setUser(record);
            m_user = record;

            m_name = m_user.realName;
            // "1" maps to 男 and "0" to 女; any other value leaves the previous m_sex.
            if (m_user.sex == QLatin1String("1"))
                m_sex = QStringLiteral("男");
            else if (m_user.sex == QLatin1String("0"))
                m_sex = QStringLiteral("女");
            // Only "1" counts as verified; anything else, an empty value included, shows 未认证.
            m_identification = m_user.isVerify == QLatin1String("1") ? QStringLiteral("已认证")
                                                                     : QStringLiteral("未认证");
            const QString masked = MaskedText::mobile(m_user.mobile);
            // A null mask result keeps the previous login name on the row.
            if (!masked.isNull())
                m_loginName = masked;
            // While an upload is out, the local preview stays instead of the previous remote
            // picture.
            if (!m_isUploadImage)
                RemoteImageLoader::setImage(headImageView, m_user.userPic, QStringLiteral("登陆后"));
            showRows();
            setting->save();
        },
        [this, reload](const RequestError &) {
            if (reload != m_reloads)
                return;
            hideProgressOverlay();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTAccountMangerController::pushScreen(Screen *screen)
{
    // Every screen pushed from this page hides the bottom bar.
    screen->setHidesBottomBarWhenPushed(true);
    AccountNavigation::push(this, screen);
}

void KVTAccountMangerController::didSelectRow(Row row)
{
    switch (row) {
    case PasswordRow: {
        // A password change first goes through ConfirmPassword, marked as pushed and as coming
        // from changeLoginPassword.
        Screen *confirm = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("ConfirmPassword"));
        confirm->setProperty("from", QStringLiteral("push"));
        confirm->setProperty("fromWhere", QStringLiteral("changeLoginPassword"));
        pushScreen(confirm);
        break;
    }
    case GestureRow:
        pushScreen(Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("gesture")));
        break;
    case RealNameRow: {
        const auto setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
        // The stored record's isVerify decides the next screen: "0" opens the verification form,
        // "1" shows the identity with m_user, and any other value, empty included, does nothing.
        const QString isVerify = setting->user().isVerify;
        if (isVerify == QLatin1String("0")) {
            Screen *form = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("RealNameAuth"));
            form->setProperty("from", QStringLiteral("PUSHBACK"));
            pushScreen(form);
        } else if (isVerify == QLatin1String("1")) {
            Screen *identity = Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("identifyName"));
            identity->setProperty("user", QVariant::fromValue(m_user));
            pushScreen(identity);
        }
        break;
    }
    case AddressRow: {
        Screen *addresses = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("ManageAddress"));
        addresses->setProperty("fromMine", true);
        pushScreen(addresses);
        break;
    }
    // The name, sex and login-name rows never arrive here, because they carry no action.
    default:
        break;
    }
}

void KVTAccountMangerController::actionButton()
{
    // One picture at a time.
    if (m_photoSheet || m_isUploadImage)
        return;
    auto *sheet = new ActionSheet({QStringLiteral("拍照"), QStringLiteral("从相册选择")});
    sheet->setObjectName(QStringLiteral("photoSheet"));
    m_photoSheet = sheet;
    // Closed by the delegate when the app goes to the background.
    ShellHooks::holdUntilBackground(sheet);
    connect(sheet, &ActionSheet::rowClicked, this, [this](int index) {
        // The indexes follow the titles given to the sheet: 0 is 拍照 and 1 is 从相册选择.
        if (index == 0) {
            if (!PhotoLibraryPicker::isCameraAvailable()) {
                m_cameraAlert = new AlertPanel(QStringLiteral("温馨提示"), QStringLiteral("当前相机不可使用"),
                                               {QStringLiteral("知道了")});
                m_cameraAlert->setObjectName(QStringLiteral("cameraAlert"));
            }
        } else if (index == 1) {
            PhotoLibraryPicker::pick(view(), this,
                                     [this](const QString &path) { didFinishPickingMediaWithPath(path); });
        }
    });
}

void KVTAccountMangerController::didFinishPickingMediaWithPath(const QString &path)
{
    QImageReader reader(path);
    // Applies the image's stored orientation, so camera photos are not squared while sideways.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // An unreadable path or a non-image file toasts and uploads nothing.
    if (picture.isNull()) {
        makeToastTip(QStringLiteral("所选文件不是图片，请重新选择"));
        return;
    }
    uploadImage(KVTAvatarUploadClient::squareAvatar(picture));
}

void KVTAccountMangerController::uploadImage(const QImage &square)
{
    const QByteArray jpeg = KVTAvatarUploadClient::jpegData(square);
    // An image that encodes to no JPEG bytes is refused with the same toast.
    if (jpeg.isEmpty()) {
        makeToastTip(QStringLiteral("所选文件不是图片，请重新选择"));
        return;
    }
    headImageView->setPixmap(QPixmap::fromImage(square));
    showProgressOverlay();
    // Set before the request goes out, so actionButton refuses a second picture and reloads keep
    // the preview.
    m_isUploadImage = true;
    holdScreen(true);
    KVTUserModel *session = KVTUserModel::sharedUserModel();
    m_upload->upload(
        AppConfig::shared().urlForPath(QStringLiteral("uploadimg")), session->uid(), session->access_token(), jpeg,
        [this](const QJsonObject &answer) {
            m_isUploadImage = false;
            holdScreen(false);
            hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // The settings of the uid current at answer time get the uid forced onto the record
            // and the returned picture address, which m_user also takes.
            const QString uid = KVTUserModel::sharedUserModel()->uid();
            auto setting = KVTSetting::userSettingWithUid(uid);
            setting->user().uid = uid;
            setting->user().userPic = JsonMapper::textOf(answer.value(QLatin1String("data")));
            m_user.userPic = setting->user().userPic;
            setting->save();
        },
        [this](const RequestError &) {
            m_isUploadImage = false;
            holdScreen(false);
            hideProgressOverlay();
            makeToastTip(kNetworkDown);
        });
}

void KVTAccountMangerController::holdScreen(bool hold)
{
    // While an upload or the logout is out the page stays, so its outcome shows.
    if (QWidget *back = leftBarItem())
        back->setEnabled(!hold);
    if (NavigationContainer *nav = navigationController()) {
        // The swipe state is captured only when holding, so releasing restores it. A swipe that
        // was off before stays off afterwards.
        if (hold)
            m_swipeWasEnabled = nav->interactivePopGestureRecognizer()->isEnabled();
        nav->interactivePopGestureRecognizer()->setEnabled(hold ? false : m_swipeWasEnabled);
    }
}

void KVTAccountMangerController::outLoginBtnClick()
{
    // While a logout is out, the confirmation alert is not shown again.
    if (m_loggingOut)
        return;
    m_alertView = new STAlertView(QStringLiteral("温馨提示"), QStringLiteral("您确定退出当前账号吗?"),
                                  QStringLiteral("取消"), QStringLiteral("确定"), [] {}, [this] { logout(); }, this);
}

void KVTAccountMangerController::logout()
{
    // Checked again here, because the alert's confirm can still fire after a logout has begun.
    if (m_loggingOut)
        return;
    m_loggingOut = true;
    holdScreen(true);
    showProgressOverlay();
    // Releases the flag, the screen hold and the overlay. Every handler that ends the flow calls
    // it.
    const auto done = [this] {
        m_loggingOut = false;
        holdScreen(false);
        hideProgressOverlay();
    };
    LogoutRequest::Handlers handlers;
    handlers.refused = [this, done](const QString &message) {
        done();
        makeToastTip(message);
    };
    // Clears and saves the session but does not call done, so the page stays held until the token
    // fetch ends.
    handlers.loggedOut = [this] {
        m_userM = KVTUserModel::sharedUserModel();
        m_userM->clearData();
        KVTUserModel::saveModel(m_userM);
    };
    handlers.fetched = [this, done] {
        done();
        ShellHooks::showNewShell(window());
    };
    // A failed fetch only releases the page; the session has already been cleared by then.
    handlers.fetchFailed = done;
    handlers.failed = [this, done] {
        done();
        makeToastTip(kNetworkDown);
    };
    // The uid is read now, before loggedOut clears the session.
    LogoutRequest::post(KVTUserModel::sharedUserModel()->uid(), this, std::move(handlers));
}
