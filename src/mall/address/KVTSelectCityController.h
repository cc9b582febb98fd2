#pragma once

#include "platform/WeakDelegate.h"
#include "mall/address/KVTCityModel.h"
#include "mall/address/KVTSelectCityControllerDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>

class QListView;
class RowListModel;

// The city list of the region picker: the province's name as a header row,
// then its cities. A city tap tells the delegate and returns straight to
// the delegate's screen.
class KVTSelectCityController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTSelectCityController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTSelectCityController"); }

    // The province's name.
    QString province() const { return m_province; }
    void setProvince(const QString &province);
    const QList<KVTCityModel> &cityDataSource() const { return m_cityDataSource; }
    void setCityDataSource(const QList<KVTCityModel> &cities);

    // Held without ownership; must be a QObject, called only while it exists.
    KVTSelectCityControllerDelegate *delegate() const;
    void setDelegate(KVTSelectCityControllerDelegate *delegate);

    QPointer<QListView> mainTableView;

    // Row 0 is the province header; rows from 1 on are the cities.
    void didSelectRow(int row);

protected:
    void viewDidLoad() override;

private:
    void reloadTable();

    QString m_province;
    QList<KVTCityModel> m_cityDataSource;
    WeakDelegate<KVTSelectCityControllerDelegate> m_delegate;
    RowListModel *m_model = nullptr;
};
