#pragma once

#include "platform/WeakDelegate.h"
#include "mall/address/KVTProvinceModel.h"
#include "mall/address/KVTSelectProvinceControllerDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>

class QListView;
class RowListModel;

// The province list of the region picker. A tap tells the delegate the
// province and opens its city list, which reports to the same delegate.
class KVTSelectProvinceController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTSelectProvinceController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTSelectProvinceController"); }

    const QList<KVTProvinceModel> &provinceDataSource() const { return m_provinceDataSource; }
    void setProvinceDataSource(const QList<KVTProvinceModel> &provinces);

    // Held without ownership; must be a QObject, called only while it exists.
    KVTSelectProvinceControllerDelegate *delegate() const;
    void setDelegate(KVTSelectProvinceControllerDelegate *delegate);

    QPointer<QListView> mainTableView;

    void didSelectRow(int row);

protected:
    void viewDidLoad() override;

private:
    QList<KVTProvinceModel> m_provinceDataSource;
    WeakDelegate<KVTSelectProvinceControllerDelegate> m_delegate;
    RowListModel *m_model = nullptr;
};
