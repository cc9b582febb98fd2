/*
 * Runs the address chooser: it loads the member's address book, shows it in a list painted by
 * KVTChooseAddressCell with a pull-to-refresh header and an empty view, and tells the delegate
 * which address is chosen. Each appearance clears the list and starts the header's refresh;
 * reGetData posts the request and loaded rebuilds the list and the chosen address from the answer.
 * A serial number drops the answers of any request but the latest. reloadTable is the one place
 * that pushes the list and the chosen identifier into the model and the cell, and it does nothing
 * before viewDidLoad has made the model.
 */
#include "mall/address/KVTChooseAddressController.h"

#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTChooseAddressCell.h"
#include "mall/address/KVTNoAddressView.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/SCBarButtonItem.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("ManageAddress"), QStringLiteral("ChooseAddress"),
                                      [] { return new KVTChooseAddressController; });

// Fetched once when the file's statics are set up, not at each failure.
const QString kNetworkDown = KVTExtension::networkFailure();
} // namespace

KVTChooseAddressController::KVTChooseAddressController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("选择收货地址"));
}

KVTChooseAddressControllerDelegate *KVTChooseAddressController::delegate() const
{
    return m_delegate.get();
}

void KVTChooseAddressController::setDelegate(KVTChooseAddressControllerDelegate *delegate)
{
    m_delegate.set(delegate);
}

void KVTChooseAddressController::setAddress(const std::optional<KVTAddressModel> &address)
{
    m_address = address;
    // Before viewDidLoad this reload returns early, and the mark is applied at the first reload
    // after the view exists.
    reloadTable();
}

void KVTChooseAddressController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    QWidget *v = view();
    v->setStyleSheet(QStringLiteral(
        "QListView#mainTableView { background: #f0f0f0; border: none; }"
        "QPushButton#addAddressBtn { background: #ff782f; color: white; border: none; border-radius: 4px;"
        " font-size: 17px; min-height: 44px; }"));
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);

    mainTableView = new QListView(v);
    mainTableView->setObjectName(QStringLiteral("mainTableView"));
    mainTableView->setFrameShape(QFrame::NoFrame);
    // No view selection: the chosen mark is the cell's own drawing, driven by setChosenAddrId.
    mainTableView->setSelectionMode(QAbstractItemView::NoSelection);
    mainTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(mainTableView);
    m_model = new RowListModel(this);
    mainTableView->setModel(m_model);
    m_cell = new KVTChooseAddressCell(mainTableView);
    connect(m_cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectRow(index.row()); });

    m_header = new PullToRefreshHeader(mainTableView);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTChooseAddressController::reGetData);

    // The empty view's button opens the form for a new address, the same as the automatic opening.
    auto *empty = new KVTNoAddressView(mainTableView, QStringLiteral("addAddressBtn"), v);
    noAddressView = empty;
    connect(empty->addButton(), &QPushButton::clicked, this, &KVTChooseAddressController::addAddressBtn);

    setRightBarItem(SCBarButtonItem::barButtonItemWithBackgroundImage(QStringLiteral("mall@2_58"), QString(), QString(),
                                                                      [this] { addMoreClick(); }));
}

void KVTChooseAddressController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Each appearance, including the return from a saved form, clears the list and m_answered, so
    // the empty view stays hidden until an answer arrives and a newly saved address appears once
    // the list is fetched again.
    m_addressArray.clear();
    m_answered = false;
    reloadTable();
    m_header->beginRefreshing();
}

void KVTChooseAddressController::viewDidDisappear(bool animated)
{
    KVTBaseViewController::viewDidDisappear(animated);
    // Every disappearance reports the current choice, or none, with index 0, whatever row was
    // tapped before.
    report(0);
}

void KVTChooseAddressController::report(qint64 index)
{
    if (KVTChooseAddressControllerDelegate *target = delegate())
        target->KVTChooseAddressControllerDIdChooseAddress(m_address, index);
}

void KVTChooseAddressController::reGetData()
{
    // The chosen address stays until an answer says what the book holds.
    m_addressArray.clear();
    reloadTable();
    // Bumping the serial makes any answer still on its way from an earlier request fail the checks
    // below and be dropped.
    const quint64 serial = ++m_serial;
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("myaddress")), form,
        [this, serial](const QJsonObject &answer) {
            if (serial == m_serial)
                loaded(answer);
        },
        [this, serial](const RequestError &) {
            // On failure the list stays empty and m_answered keeps its value, so after a first
            // failed request the empty view stays hidden and the form does not open by itself.
            if (serial != m_serial)
                return;
            m_header->endRefreshing();
            makeBottomToastTip(kNetworkDown);
        },
        this);
}

void KVTChooseAddressController::loaded(const QJsonObject &answer)
{
    m_header->endRefreshing();
    m_answered = true;
    // An error answer still counts as answered: the empty list shows the empty view, the form may
    // open by itself, and the chosen address is kept rather than rebuilt.
    if (KVTExtension::errorCode(answer) != 0) {
        makeBottomToastTip(KVTExtension::errorMessage(answer));
        reloadTable();
        openFormTheFirstTime();
        return;
    }
    // A data value that is not an array yields no addresses.
    m_addressArray = KVTAddressModel::listFromData(answer.value(QStringLiteral("data")));

    // Rebuilt from the book: its default (the last one marked) or nothing.
    std::optional<KVTAddressModel> byDefault;
    // Each address with status 1 overwrites byDefault, so with two marked the later one wins; with
    // none marked, m_address becomes empty even if the caller passed an address in.
    for (const KVTAddressModel &address : std::as_const(m_addressArray)) {
        if (address.status.toInt() == 1)
            byDefault = address;
    }
    m_address = byDefault;
    reloadTable();
    openFormTheFirstTime();
}

void KVTChooseAddressController::openFormTheFirstTime()
{
    // A late answer must not open the form over whatever screen is on top now.
    NavigationContainer *nav = navigationController();
    const bool onTop = nav && nav->topViewController() == this && isAppeared();
    // m_numberFirst is never reset, so after the first automatic opening an empty book only shows
    // the empty view.
    if (!m_addressArray.isEmpty() || m_numberFirst != 0 || !onTop)
        return;
    m_numberFirst = 1;
    addAddressBtn();
}

void KVTChooseAddressController::reloadTable()
{
    if (!m_model)
        return;
    // Rows whose addrId equals the chosen one's carry the mark; no chosen address clears every
    // mark.
    m_cell->setChosenAddrId(m_address ? std::optional<QString>(m_address->addrId) : std::nullopt);
    m_model->setRows(RowListModel::wrap(m_addressArray));
    if (noAddressView)
        noAddressView->setVisible(m_answered && m_addressArray.isEmpty());
}

void KVTChooseAddressController::didSelectRow(int section)
{
    // A row number outside the list, which the list can hand over while it is emptied for a
    // reload, is ignored.
    if (section < 0 || section >= m_addressArray.size())
        return;
    // Without an identifier the order would go out cut short.
    if (!m_addressArray.at(section).hasAddrId()) {
        makeToastTip(KVTAddAddressController::kIncompleteAddress);
        return;
    }
    m_address = m_addressArray.at(section);
    reloadTable();
    // A tap reports at once with its row number; leaving the screen later reports the same address
    // again with 0.
    report(section);
}

void KVTChooseAddressController::addMoreClick()
{
    // Opens the address book manager; without a navigation container the new screen is deleted
    // rather than left unowned.
    Screen *next = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("ManageAddress"));
    if (NavigationContainer *nav = navigationController())
        nav->pushViewController(next, true);
    else
        next->deleteLater();
}

void KVTChooseAddressController::addAddressBtn()
{
    Screen *next = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("AddAddress"));
    // Type 1 makes the form save a new address; a screen of any other class is pushed unchanged.
    if (auto *form = qobject_cast<KVTAddAddressController *>(next))
        form->setType(1);
    if (NavigationContainer *nav = navigationController())
        nav->pushViewController(next, true);
    else
        next->deleteLater();
}
