#pragma once

#include "platform/WeakDelegate.h"
#include "mall/address/KVTAddressModel.h"
#include "mall/address/KVTChooseAddressControllerDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>
#include <optional>

class EmptyView;
class KVTChooseAddressCell;
class PullToRefreshHeader;
class QListView;
class RowListModel;

// Picks the delivery address of an exchange from the member's address book.
// Opened by pushing it, then setAddress() with the current delivery address
// (when there is one) and setDelegate(); the choice goes back through the
// delegate at every row tap and whenever the chooser leaves the screen.
class KVTChooseAddressController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTChooseAddressController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTChooseAddressController"); }

    // The address marked as chosen.
    std::optional<KVTAddressModel> address() const { return m_address; }
    void setAddress(const std::optional<KVTAddressModel> &address);

    // Held without ownership; only a QObject delegate is ever called, and
    // only while it exists.
    KVTChooseAddressControllerDelegate *delegate() const;
    void setDelegate(KVTChooseAddressControllerDelegate *delegate);

    const QList<KVTAddressModel> &addressArray() const { return m_addressArray; }
    // 1 once the add form has been opened by itself.
    int numberFirst() const { return m_numberFirst; }

    QPointer<QListView> mainTableView;
    QPointer<EmptyView> noAddressView;
    PullToRefreshHeader *refreshHeader() const { return m_header; }

    void reGetData();
    void addMoreClick();
    void addAddressBtn();
    // The member taps the row of an address.
    void didSelectRow(int section);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void loaded(const QJsonObject &answer);
    // An empty list opens the add form once per chooser, while it is on top.
    void openFormTheFirstTime();
    void reloadTable();
    void report(qint64 index);

    std::optional<KVTAddressModel> m_address;
    WeakDelegate<KVTChooseAddressControllerDelegate> m_delegate;
    QList<KVTAddressModel> m_addressArray;
    int m_numberFirst = 0;
    bool m_answered = false;
    quint64 m_serial = 0;
    RowListModel *m_model = nullptr;
    KVTChooseAddressCell *m_cell = nullptr;
    PullToRefreshHeader *m_header = nullptr;
};
