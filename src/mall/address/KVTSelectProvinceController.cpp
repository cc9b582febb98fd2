/*
 * Lists the provinces of the region picker. A tap tells the delegate the province, then pushes the
 * city list for it. The city list gets this screen's delegate, cast to the city delegate
 * interface, so one screen receives both choices and the city list can pop straight back to it.
 */
#include "mall/address/KVTSelectProvinceController.h"

#include "mall/address/KVTAdressCell.h"
#include "mall/address/KVTSelectCityController.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"

#include <QListView>

namespace {
Storyboard::Registration registration(QStringLiteral("ManageAddress"), QStringLiteral("SelectProvince"),
                                      [] { return new KVTSelectProvinceController; });
} // namespace

KVTSelectProvinceController::KVTSelectProvinceController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("选择省份"));
}

KVTSelectProvinceControllerDelegate *KVTSelectProvinceController::delegate() const
{
    return m_delegate.get();
}

void KVTSelectProvinceController::setDelegate(KVTSelectProvinceControllerDelegate *delegate)
{
    m_delegate.set(delegate);
}

void KVTSelectProvinceController::setProvinceDataSource(const QList<KVTProvinceModel> &provinces)
{
    m_provinceDataSource = provinces;
    // Before the view loads there is no model; viewDidLoad wraps the list then.
    if (m_model)
        m_model->setRows(RowListModel::wrap(m_provinceDataSource));
}

void KVTSelectProvinceController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    m_model = new RowListModel(this);
    m_model->setRows(RowListModel::wrap(m_provinceDataSource));
    mainTableView = KVTAdressCell::makeList(view(), m_model, [this](int row) { didSelectRow(row); });
}

void KVTSelectProvinceController::didSelectRow(int row)
{
    if (row < 0 || row >= m_provinceDataSource.size())
        return;
    const KVTProvinceModel province = m_provinceDataSource.at(row);
    // The delegate hears the province before the city list opens.
    if (KVTSelectProvinceControllerDelegate *target = delegate())
        target->KVTSelectProvinceControllerDidChooseProvince(province);

    Screen *next = Storyboard::instantiate(QStringLiteral("ManageAddress"), QStringLiteral("SelectCity"));
    if (auto *cities = qobject_cast<KVTSelectCityController *>(next)) {
        cities->setProvince(province.name);
        cities->setCityDataSource(province.list);
        // If the delegate doesn't also implement the city interface, the cast gives null and the
        // city list has no delegate, so it only pops itself.
        cities->setDelegate(dynamic_cast<KVTSelectCityControllerDelegate *>(m_delegate.object()));
    }
    // Without a navigation container the city list is deleted instead of shown.
    if (NavigationContainer *nav = navigationController())
        nav->pushViewController(next, true);
    else
        next->deleteLater();
}
