#pragma once

#include "mall/address/KVTCityModel.h"
#include "mall/address/KVTEditAddressModel.h"
#include "mall/address/KVTProvinceModel.h"
#include "mall/address/KVTSelectCityControllerDelegate.h"
#include "mall/address/KVTSelectProvinceControllerDelegate.h"
#include "service/FormParameters.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>
#include <optional>

class FilteredLineEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The address form: a new address (type 1) or an edit of one (type 2),
// with the region picked on the province and city lists. A saved address
// pops the form; the screen below reloads its list when it shows again.
class KVTAddAddressController : public KVTBaseViewController,
                                public KVTSelectProvinceControllerDelegate,
                                public KVTSelectCityControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 type READ type WRITE setType)
public:
    static constexpr int kNameLimit = 20;
    static constexpr int kStreetLimit = 40;
    static constexpr int kMobileLimit = 11;
    static constexpr int kPostCodeLimit = 6;
    // Shown instead of sending a form that would lack the address's identifier.
    static const QString kIncompleteAddress;

    explicit KVTAddAddressController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTAddAddressController"); }

    // 1 new address, 2 edit editModel(); any other value saves nothing.
    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    std::optional<KVTEditAddressModel> editModel() const { return m_editModel; }
    void setEditModel(const KVTEditAddressModel &model) { m_editModel = model; }

    // The region as it would be saved: the last province and city chosen
    // together (or, for an edit, the record's until then).
    std::optional<KVTProvinceModel> province() const { return m_province; }
    std::optional<KVTCityModel> city() const { return m_city; }
    QString provinceId() const { return m_provinceId; }
    QString cityId() const { return m_cityId; }
    const QList<KVTProvinceModel> &provinceDataSource() const { return m_provinceDataSource; }

    QPointer<QLineEdit> nameLabel;
    QPointer<FilteredLineEdit> mobileLabel;
    QPointer<QLineEdit> detialAddressLabel;
    QPointer<FilteredLineEdit> postNOLabel;
    QPointer<QLabel> provinceLabel;
    QPointer<QPushButton> provinceBtn;
    QPointer<QPushButton> OKBtn;

    // Whether a field may start editing: refused while another field holds
    // a text over its limit.
    bool textFieldShouldBeginEditing(QLineEdit *field);
    // The typing rule of the mobile and postcode fields; other fields take
    // any change. `current` is the text before the change.
    bool textField(QLineEdit *field, const QString &current, int start, int length, const QString &replacement) const;
    static bool limitedChange(const QString &current, int length, const QString &replacement, int limit);

    // The keyboard's Done on the name and the street field.
    void hiddenKeyBoard();
    void detailTextLabelHiddenKeyBoard();

    void provinceBtnClick();
    void OKBtnClick();

    void KVTSelectProvinceControllerDidChooseProvince(const KVTProvinceModel &province) override;
    void KVTSelectCityControllerDidChooseCity(const KVTCityModel &city) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRegion(const QString &provinceName, const QString &cityName);
    void addAddress();
    void modifyAddress();
    void send(const QString &path, const FormParameters &form);

    qint64 m_type = 0;
    std::optional<KVTEditAddressModel> m_editModel;
    QList<KVTProvinceModel> m_provinceDataSource;
    std::optional<KVTProvinceModel> m_province;
    std::optional<KVTCityModel> m_city;
    // Picked on the province list, kept until a city of it is picked.
    std::optional<KVTProvinceModel> m_pickedProvince;
    QString m_provinceId;
    QString m_cityId;
    bool m_saving = false;
};
