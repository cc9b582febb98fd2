/*
 * Builds the invitation page, a white top block with the QR code and share button over the list of
 * invited friends, and fills it from the service whenever the page is about to appear.
 * viewWillAppear calls loadInvitation, which posts the user id and hands the data object of a
 * successful answer to applyAnswer. applyAnswer fills the friend rows, the share content and the
 * QR code label, then starts the share picture download. The load and the picture download each
 * carry a serial number, so only the newest request's result is applied. The share button
 * configures the shared share client from the stored content and presents its sheet, which
 * includes a copy-link entry that calls copyLink.
 */
#include "content/invite/KVTinviteFriendsController.h"

#include "content/invite/KVTFriendModel.h"
#include "content/invite/KVTInviteFriendsCell.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/ListViews.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The debug line written after a share is off unless this category is enabled at debug level.
Q_LOGGING_CATEGORY(lcInvite, "kvt.invite", QtInfoMsg)

Storyboard::Registration registration(QStringLiteral("More"), QStringLiteral("invite"),
                                      [] { return new KVTinviteFriendsController; });
} // namespace

KVTinviteFriendsController::KVTinviteFriendsController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("邀请好友"));
}

QList<ShareClient::Target> KVTinviteFriendsController::shareTargets()
{
    return {ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQ,      ShareClient::Qzone,
            ShareClient::Email,         ShareClient::Sms,            ShareClient::CopyLink};
}

void KVTinviteFriendsController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // The object name lets the ID selector match only this widget, so the background does not
    // spread to its children.
    view()->setObjectName(QStringLiteral("invitePage"));
    view()->setStyleSheet(QStringLiteral("#invitePage { background: #f1f2f6; }"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(view());
    top->setObjectName(QStringLiteral("inviteTop"));
    top->setStyleSheet(QStringLiteral("#inviteTop { background: white; }"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(15, 20, 15, 15);
    topLayout->setSpacing(10);
    auto *hint = new QLabel(QStringLiteral("扫描二维码，邀请好友加入"), top);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("QLabel { color: #666666; font-size: 14px; }"));
    topLayout->addWidget(hint);
    // Scaled contents stretch whatever pixmap is set to the fixed 150 by 150 box; the light
    // background shows until an image is set.
    m_qrcodeddrImage = new QLabel(top);
    m_qrcodeddrImage->setObjectName(QStringLiteral("qrcodeddrImage"));
    m_qrcodeddrImage->setFixedSize(150, 150);
    m_qrcodeddrImage->setScaledContents(true);
    m_qrcodeddrImage->setStyleSheet(QStringLiteral("QLabel { background: #f7f7f7; }"));
    topLayout->addWidget(m_qrcodeddrImage, 0, Qt::AlignHCenter);
    m_shareButton = new QPushButton(QStringLiteral("分享邀请链接"), top);
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    m_shareButton->setFixedHeight(40);
    m_shareButton->setStyleSheet(QStringLiteral("QPushButton { background: #ff782f; color: white; border: none;"
                                                " border-radius: 5px; font-size: 16px; }"));
    topLayout->addWidget(m_shareButton);
    layout->addWidget(top);

    auto *listTitle = new QLabel(QStringLiteral("已邀请的好友"), view());
    listTitle->setContentsMargins(15, 12, 15, 6);
    listTitle->setStyleSheet(QStringLiteral("QLabel { color: #999999; font-size: 13px; }"));
    layout->addWidget(listTitle);

    m_friendListTabelView = ListViews::plainList(view(), QColor(0xf1f2f6));
    m_friendListTabelView->setObjectName(QStringLiteral("friendListTabelView"));
    // The model is created once with the page; each applyAnswer replaces its rows.
    m_dataArray = new RowListModel(this);
    m_friendListTabelView->setModel(m_dataArray);
    // The delegate is created with the list view and not stored; nothing here refers to it again.
    new KVTInviteFriendsCell(m_friendListTabelView);
    layout->addWidget(m_friendListTabelView, 1);

    connect(m_shareButton, &QPushButton::clicked, this, &KVTinviteFriendsController::shareBtn);
}

void KVTinviteFriendsController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Each appearance reloads, so coming back to the page refreshes the friend list and the share
    // content.
    loadInvitation();
}

void KVTinviteFriendsController::loadInvitation()
{
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    // A user id missing altogether would send a cut-short form.
    if (uid.isNull()) {
        makeToastTip(QStringLiteral("您没有登陆，请先登录"));
        return;
    }
    // Only the user id is sent; an id that is empty but not null still goes out.
    FormParameters form;
    form.add(QStringLiteral("userId"), uid);
    // Each call raises the serial. With loads 1 and 2 both in flight, the answer to load 1 finds
    // serial 2 and is ignored.
    const quint64 serial = ++m_loadSerial;
    showProgressOverlay();
    // The guarded pointer makes both callbacks do nothing if the page has been destroyed before
    // the answer arrives.
    QPointer<KVTinviteFriendsController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("invitationPages")), form,
        [self, serial](const QJsonObject &answer) {
            // Only the latest load counts; an earlier one's answer is dropped.
            if (!self || serial != self->m_loadSerial)
                return;
            // Only the latest request hides the overlay, so it stays up while a newer load is
            // still pending.
            self->hideProgressOverlay();
            // A non-zero error code shows the answer's message and leaves the previous content in
            // place.
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // A missing or non-object data value reaches applyAnswer as an empty object.
            self->applyAnswer(answer.value(QStringLiteral("data")).toObject());
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_loadSerial)
                return;
            self->hideProgressOverlay();
            self->makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

// Replaces everything from one answer: friend rows from friendlist, share content from shareaddr
// and the QR address from qrcodeddr. Missing keys give an empty list, a default share model and an
// empty address, but share content counts as present from then on.
void KVTinviteFriendsController::applyAnswer(const QJsonObject &data)
{
    m_dataArray->setRows(
        RowListModel::wrap(JsonMapper::listFromJson<KVTFriendModel>(data.value(QStringLiteral("friendlist")).toArray())));
    m_shareModel = KVTShareModel::fromJson(data.value(QStringLiteral("shareaddr")).toObject());
    m_hasShareContent = true;
    // Cleared first, so anything textFromJson does not write stays empty instead of holding the
    // previous answer's address.
    m_qrcodeddrStr.clear();
    JsonMapper::textFromJson(data.value(QStringLiteral("qrcodeddr")), &m_qrcodeddrStr);
    RemoteImageLoader::setImage(m_qrcodeddrImage, m_qrcodeddrStr);

    // The share picture of this answer replaces the last one once loaded.
    m_shareImage = QPixmap();
    // Uses the same serial scheme as the load: a picture that finishes after a newer applyAnswer
    // is ignored, and the picture stays null until its own download ends.
    const quint64 serial = ++m_imageSerial;
    QPointer<KVTinviteFriendsController> self(this);
    RemoteImageLoader::shared()->load(m_shareModel.picAddr, this, [self, serial](const QPixmap &pixmap) {
        if (self && serial == self->m_imageSerial)
            self->m_shareImage = pixmap;
    });
}

// Sets up the shared client afresh on each tap. It clears the contents, puts the link on four
// targets and the title on five (including Email), adds a custom copy entry, then presents the
// sheet with the detail text and whatever share picture has loaded so far.
void KVTinviteFriendsController::shareBtn()
{
    // Nothing to share before an answer has given the content.
    if (!m_hasShareContent)
        return;
    ShareClient *share = ShareClient::shared();
    // Clearing first drops settings left on the shared client by any earlier use.
    share->clearContents();
    for (ShareClient::Target target :
         {ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::Qzone, ShareClient::QQ})
        share->setLink(target, m_shareModel.linkUrl);
    for (ShareClient::Target target : {ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::Qzone,
                                       ShareClient::QQ, ShareClient::Email})
        share->setTitle(target, m_shareModel.title);

    QPointer<KVTinviteFriendsController> self(this);
    // The copy entry holds only a guarded pointer, so tapping it after the page is gone does
    // nothing.
    share->setCustomPlatform({QStringLiteral("CustomPlatform"), QStringLiteral("复制链接"), QStringLiteral("copy"),
                              [self] {
                                  if (self)
                                      self->copyLink();
                              }});
    share->setPlatformNames({ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQ,
                             ShareClient::Qzone, ShareClient::Sina, ShareClient::Email, ShareClient::Sms,
                             ShareClient::CopyLink});
    // The share picture passed here is null while its download has not finished.
    share->presentSnsIconSheetView(nullptr, AppConfig::shared().value(QStringLiteral("clients/appKey")),
                                   m_shareModel.detial, m_shareImage, shareTargets(),
                                   [](int responseCode, ShareClient::Target target) {
                                       // Only response code 200 writes the debug line; any other
                                       // outcome passes silently.
                                       if (responseCode == 200)
                                           qCDebug(lcInvite) << "share to sns name is" << target;
                                   });
}

void KVTinviteFriendsController::copyLink()
{
    // The link is empty when the answer lacked it, and then only the failure tip is shown.
    if (m_shareModel.linkUrl.isEmpty()) {
        makeToastTip(QStringLiteral("复制失败"));
        return;
    }
    QGuiApplication::clipboard()->setText(m_shareModel.linkUrl);
    makeToastTip(QStringLiteral("复制成功"));
}
