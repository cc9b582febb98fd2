/*
 * Runs the address book screen: a list of painted address rows, an empty view laid over it, a
 * confirm button and a pull-to-refresh header. Each appearance starts a refresh, and its reply
 * replaces m_addressArray, then reloads the list model and the empty view together. A row tap
 * fetches the full address and pushes the form with it as type 2, while both add buttons push an
 * empty form as type 1. Setting the default and deleting go to the service first, and the local
 * list changes only when the reply carries no error code.
 */
#include "mall/address/KVTManageAddressController.h"

#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTManageAddressCell.h"
#include "mall/address/KVTNoAddressView.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/SCBarButtonItem.h"
#include "ui/STAlertView.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets Storyboard::instantiate build this screen by storyboard and name.
Storyboard::Registration registration(QStringLiteral("ManageAddress"), QStringLiteral("ManageAddress"),
                                      [] { return new KVTManageAddressController; });

const QString kNetworkDown = KVTExtension::networkFailure();

QString uid()
{
    return KVTUserModel::sharedUserModel()->uid();
}
} // namespace

KVTManageAddressController::KVTManageAddressController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("收货地址"));
}

void KVTManageAddressController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    // Also styles the empty view's button, through the object name nextBtn passed to
    // KVTNoAddressView below.
    v->setStyleSheet(QStringLiteral(
        "QListView#mainTableView { background: #f0f0f0; border: none; }"
        "QPushButton#confirmBtn, QPushButton#nextBtn { background: #ff782f; color: white; border: none;"
        " border-radius: 4px; font-size: 17px; min-height: 44px; }"
        "QPushButton#nextBtn:pressed, QPushButton#confirmBtn:pressed { border-image: url(:/images/loginClicked.svg); }"));
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    mainTableView = new QListView(v);
    mainTableView->setObjectName(QStringLiteral("mainTableView"));
    mainTableView->setFrameShape(QFrame::NoFrame);
    mainTableView->setSelectionMode(QAbstractItemView::NoSelection);
    mainTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(mainTableView, 1);
    m_model = new RowListModel(this);
    mainTableView->setModel(m_model);
    // The cell paints the rows and sends its two button taps here through the delegate interface,
    // while plain row taps arrive through rowTapped.
    m_cell = new KVTManageAddressCell(mainTableView);
    m_cell->setDelegate(this);
    connect(m_cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectRow(index.row()); });

    confirmBtn = new QPushButton(QStringLiteral("确定"), v);
    confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(15, 10, 15, 10);
    bottom->addWidget(confirmBtn);
    layout->addLayout(bottom);
    // Read only when the view loads, so fromMine has to be set before that to hide the button.
    confirmBtn->setVisible(!m_fromMine);
    connect(confirmBtn, &QPushButton::clicked, this, &KVTManageAddressController::trueButton);

    // Pulling down or beginRefreshing starts reGetData; both reply paths end the refresh.
    m_header = new PullToRefreshHeader(mainTableView);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTManageAddressController::reGetData);

    auto *empty = new KVTNoAddressView(mainTableView, QStringLiteral("nextBtn"), v);
    noAddressView = empty;
    nextBtn = empty->addButton();
    connect(nextBtn, &QPushButton::clicked, this, &KVTManageAddressController::addBtn);

    setRightBarItem(SCBarButtonItem::barButtonItemWithBackgroundImage(QStringLiteral("mall@2_60"), QString(), QString(),
                                                                      [this] { addMoreClick(); }));
}

void KVTManageAddressController::viewDidAppear(bool animated)
{
    KVTBaseViewController::viewDidAppear(animated);
    // Every appearance, also back from the form, shows the book as it is now.
    m_header->beginRefreshing();
}

void KVTManageAddressController::reGetData()
{
    FormParameters form;
    form.add(QStringLiteral("userId"), uid());
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("myaddress")), form,
        [this](const QJsonObject &answer) {
            m_header->endRefreshing();
            if (KVTExtension::errorCode(answer) != 0) {
                makeBottomToastTip(KVTExtension::errorMessage(answer));
                // An error reply still counts as answered, so an empty book then shows the empty
                // view. A network failure leaves m_answered and the list unchanged.
                m_answered = true;
                reloadTable();
                return;
            }
            m_answered = true;
            setAddressArray(KVTAddressModel::listFromData(answer.value(QStringLiteral("data"))));
        },
        [this](const RequestError &) {
            m_header->endRefreshing();
            makeToastTip(kNetworkDown);
        },
        this);
}

void KVTManageAddressController::setAddressArray(const QList<KVTAddressModel> &addresses)
{
    m_addressArray = addresses;
    reloadTable();
}

void KVTManageAddressController::reloadTable()
{
    if (m_model)
        m_model->setRows(RowListModel::wrap(m_addressArray));
    // The empty view shows exactly when an answered book holds nothing.
    if (noAddressView)
        noAddressView->setVisible(m_answered && m_addressArray.isEmpty());
}

bool KVTManageAddressController::refuseWithoutAddrId(const KVTAddressModel &model)
{
    if (model.hasAddrId())
        return false;
    // Without an identifier the service would get a cut-short form.
    makeToastTip(KVTAddAddressController::kIncompleteAddress);
    return true;
}

void KVTManageAddressController::didSelectRow(int section)
{
    // m_opening blocks further taps while an edit request is out. Indices outside m_addressArray
    // are ignored.
    if (m_opening || section < 0 || section >= m_addressArray.size())
        return;
    const KVTAddressModel model = m_addressArray.at(section);
    if (refuseWithoutAddrId(model))
        return;
    m_opening = true;
    FormParameters form;
    form.add(QStringLiteral("userId"), uid()).add(QStringLiteral("addrId"), model.addrId);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("editAddress")), form,
        [this](const QJsonObject &answer) {
            // Cleared in both reply paths, so after any reply the next tap can open a row.
            m_opening = false;
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            openForm(2, JsonMapper::fromJson<KVTEditAddressModel>(answer.value(QStringLiteral("data")).toObject()));
        },
        [this](const RequestError &) {
            m_opening = false;
            makeToastTip(kNetworkDown);
            m_header->endRefreshing();
        },
        this);
}

void KVTManageAddressController::openForm(int type, const std::optional<KVTEditAddressModel> &editModel)
{
    Screen *next = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("AddAddress"));
    // If the storyboard returns anything other than the form, it is pushed without setup.
    if (auto *form = qobject_cast<KVTAddAddressController *>(next)) {
        if (editModel)
            form->setEditModel(*editModel);
        form->setType(type);
    }
    // Without a navigation container the new screen is deleted instead of shown.
    if (NavigationContainer *nav = navigationController())
        nav->pushViewController(next, true);
    else
        next->deleteLater();
}

void KVTManageAddressController::KVTManageAddressCellDidClickIsDefaultBtn(const KVTAddressModel &model)
{
    if (refuseWithoutAddrId(model))
        return;
    // Copied into the reply so it can be compared with each address there.
    const QString addrId = model.addrId;
    FormParameters form;
    form.add(QStringLiteral("userId"), uid()).add(QStringLiteral("addrId"), addrId);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("setDefaultAddr")), form,
        [this, addrId](const QJsonObject &answer) {
            // Only a default the service took is marked.
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // Updates status locally instead of refetching: every address whose addrId matches
            // gets "1" and all others get "0".
            for (KVTAddressModel &address : m_addressArray)
                address.status = address.addrId == addrId ? QStringLiteral("1") : QStringLiteral("0");
            reloadTable();
        },
        [this](const RequestError &) {
            makeToastTip(kNetworkDown);
            m_header->endRefreshing();
        },
        this);
}

void KVTManageAddressController::KVTManageAddressCellDidClickDeleteBtn(const KVTAddressModel &model)
{
    if (refuseWithoutAddrId(model))
        return;
    const QString userId = uid();
    const QString addrId = model.addrId;
    // userId and addrId are captured before the alert. The QPointer makes the confirm action do
    // nothing if the screen is destroyed while the alert is up.
    QPointer<KVTManageAddressController> self(this);
    setAlert(new STAlertView(
        QStringLiteral("提示"), QStringLiteral("是否删除该地址"), QStringLiteral("取消"), QStringLiteral("确定"), [] {},
        [self, userId, addrId] {
            if (self)
                self->deleteAddress(userId, addrId);
        }));
}

void KVTManageAddressController::deleteAddress(const QString &userId, const QString &addrId)
{
    FormParameters form;
    form.add(QStringLiteral("userId"), userId).add(QStringLiteral("addrId"), addrId);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("deleteAddr")), form,
        [this](const QJsonObject &answer) {
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // The delete reply carries the remaining list, which replaces the local one in full.
            setAddressArray(KVTAddressModel::listFromData(answer.value(QStringLiteral("data"))));
        },
        [this](const RequestError &) {
            makeToastTip(kNetworkDown);
            m_header->endRefreshing();
        },
        this);
}

void KVTManageAddressController::addMoreClick()
{
    // Type 1 with no model opens an empty form; addBtn does the same from the empty view.
    openForm(1, std::nullopt);
}

void KVTManageAddressController::addBtn()
{
    openForm(1, std::nullopt);
}

void KVTManageAddressController::trueButton()
{
    // Confirm only pops this screen; nothing is passed back from here.
    if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
