#pragma once

#include "mall/address/KVTAddressModel.h"
#include "mall/address/KVTEditAddressModel.h"
#include "mall/address/KVTManageAddressCellDelagate.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>
#include <optional>

class EmptyView;
class KVTManageAddressCell;
class PullToRefreshHeader;
class QListView;
class QPushButton;
class RowListModel;

// The member's address book: lists the addresses, makes one the default,
// deletes one, opens one in the address form, and adds new ones. The list
// is fetched again every time the book comes on screen.
class KVTManageAddressController : public KVTBaseViewController, public KVTManageAddressCellDelagate
{
    Q_OBJECT
    Q_PROPERTY(bool fromMine READ fromMine WRITE setFromMine)
public:
    explicit KVTManageAddressController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTManageAddressController"); }

    // Opened from the account page: no confirm button.
    bool fromMine() const { return m_fromMine; }
    void setFromMine(bool value) { m_fromMine = value; }

    const QList<KVTAddressModel> &addressArray() const { return m_addressArray; }

    QPointer<QListView> mainTableView;
    QPointer<QPushButton> confirmBtn;
    QPointer<EmptyView> noAddressView;
    QPointer<QPushButton> nextBtn;
    PullToRefreshHeader *refreshHeader() const { return m_header; }
    KVTManageAddressCell *cell() const { return m_cell; }

    void reGetData();
    // The member taps the row of an address: it opens in the form.
    void didSelectRow(int section);
    void addMoreClick();
    void addBtn();
    void trueButton();

    void KVTManageAddressCellDidClickIsDefaultBtn(const KVTAddressModel &model) override;
    void KVTManageAddressCellDidClickDeleteBtn(const KVTAddressModel &model) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void setAddressArray(const QList<KVTAddressModel> &addresses);
    void reloadTable();
    void openForm(int type, const std::optional<KVTEditAddressModel> &editModel);
    void deleteAddress(const QString &uid, const QString &addrId);
    bool refuseWithoutAddrId(const KVTAddressModel &model);

    bool m_fromMine = false;
    bool m_answered = false;
    bool m_opening = false;
    QList<KVTAddressModel> m_addressArray;
    RowListModel *m_model = nullptr;
    KVTManageAddressCell *m_cell = nullptr;
    PullToRefreshHeader *m_header = nullptr;
};
