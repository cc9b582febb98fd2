#pragma once

#include "service/KVTUser.h"
#include "ui/KVTBaseTableViewController.h"

class RowListModel;

// The identity page: the verified name and card number, masked.
class KVTidentifyViewController : public KVTBaseTableViewController
{
    Q_OBJECT
    Q_PROPERTY(KVTUser user READ user WRITE setUser)
public:
    explicit KVTidentifyViewController(QObject *parent = nullptr);

    KVTUser user() const { return m_user; }
    void setUser(const KVTUser &user) { m_user = user; }

    // What the two rows show; empty until set.
    QString realNameText() const { return m_realNameText; }
    QString cardNumberText() const { return m_cardNumberText; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showRows();

    KVTUser m_user;
    RowListModel *m_rows = nullptr;
    QString m_realNameText;
    QString m_cardNumberText;
};
