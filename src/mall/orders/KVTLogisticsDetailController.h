#pragma once

#include "mall/orders/KVTMyOderModel.h"
#include "ui/KVTBaseViewController.h"

class QListView;
class RowListModel;

// The parcel of a shipped order: carrier and waybill number, and the
// ordered product, which opens its page once the answer has named it.
class KVTLogisticsDetailController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTLogisticsDetailController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTLogisticsDetailController"); }

    void setModel(const KVTMyOderModel &model) { m_model = model; }
    const KVTMyOderModel &model() const { return m_model; }
    QString channel() const { return m_channel; }
    QString courierNum() const { return m_courierNum; }
    QString productId() const { return m_productId; }
    QListView *tableView() const { return m_tableView; }

    void getData();
    // The row's tap: the product of the answer, nothing before one.
    void openProduct();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reload();

    KVTMyOderModel m_model;
    QString m_channel;
    QString m_courierNum;
    QString m_productId;
    QListView *m_tableView = nullptr;
    RowListModel *m_rows = nullptr;
};
