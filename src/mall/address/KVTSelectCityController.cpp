/*
 * Shows one province's cities below a header row that holds the province name, and on a city tap
 * tells the delegate and navigates back. reloadTable rebuilds all rows from m_province and
 * m_cityDataSource, so the setters work before or after the view loads. Row indices are one ahead
 * of city indices because of the header.
 */
#include "mall/address/KVTSelectCityController.h"

#include "mall/address/KVTAdressCell.h"
#include "mall/address/KVTAdressHeaderCell.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"

#include <QListView>

namespace {
Storyboard::Registration registration(QStringLiteral("ManageAddress"), QStringLiteral("SelectCity"),
                                      [] { return new KVTSelectCityController; });
} // namespace

KVTSelectCityController::KVTSelectCityController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("选择城市"));
}

KVTSelectCityControllerDelegate *KVTSelectCityController::delegate() const
{
    return m_delegate.get();
}

void KVTSelectCityController::setDelegate(KVTSelectCityControllerDelegate *delegate)
{
    m_delegate.set(delegate);
}

void KVTSelectCityController::setProvince(const QString &province)
{
    m_province = province;
    reloadTable();
}

void KVTSelectCityController::setCityDataSource(const QList<KVTCityModel> &cities)
{
    m_cityDataSource = cities;
    reloadTable();
}

void KVTSelectCityController::reloadTable()
{
    // Before viewDidLoad there is no model yet; viewDidLoad calls this again once it exists.
    if (!m_model)
        return;
    // The header row holds a plain string, while the city rows hold wrapped city models.
    QVariantList rows{QVariant(m_province)};
    rows.append(RowListModel::wrap(m_cityDataSource));
    m_model->setRows(rows);
}

void KVTSelectCityController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    m_model = new RowListModel(this);
    mainTableView = KVTAdressCell::makeList(view(), m_model, [this](int row) { didSelectRow(row); });
    // Row 0 gets its own header painter.
    new KVTAdressHeaderCell(mainTableView, 0);
    reloadTable();
}

void KVTSelectCityController::didSelectRow(int row)
{
    // Row 0 is the province's name and chooses nothing.
    const int cityIndex = row - 1;
    // Row 3, for example, gives city index 2; row 0 gives -1 and is ignored.
    if (cityIndex < 0 || cityIndex >= m_cityDataSource.size())
        return;
    const KVTCityModel city = m_cityDataSource.at(cityIndex);
    KVTSelectCityControllerDelegate *target = delegate();
    if (target)
        target->KVTSelectCityControllerDidChooseCity(city);
    NavigationContainer *nav = navigationController();
    if (!nav)
        return;
    // Back to the screen that asked, past the province list.
    auto *asking = qobject_cast<Screen *>(m_delegate.object());
    // Falls back to a single pop when the delegate is gone, isn't a Screen, or isn't on this
    // navigation stack.
    if (asking && nav->viewControllers().contains(asking))
        nav->popToViewController(asking, true);
    else
        nav->popViewControllerAnimated(true);
}
