#pragma once

#include "mall/exchange/KVTAddressMarkTableViewCell.h"
#include "mall/address/KVTAddressModel.h"
#include "mall/address/KVTChooseAddressControllerDelegate.h"
#include "mall/exchange/KVTGiftTableViewCell.h"
#include "mall/exchange/KVTOrdersTableViewCell.h"
#include "mall/product/KVTProductDetailsModel.h"
#include "mall/product/KVTSecondProductModel.h"
#include "platform/StyledText.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

class NavigationContainer;
class ImageButton;
class QListView;
class RowListModel;

// The exchange confirmation ("PointMarket"/"markManm"): delivery address,
// the product with its options, the member's vouchers and the points total,
// and the order submission. Everything it shows comes from what the product
// page sets before the push and from the address chooser's reports.
class KVTViewConMarkMantroller : public KVTBaseViewController, public KVTChooseAddressControllerDelegate
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject responseDic READ responseDic WRITE setResponseDic)
    Q_PROPERTY(QStringList listArray READ listArray WRITE setListArray)
    Q_PROPERTY(KVTSecondProductModel detailModel READ detailModel WRITE setDetailModel)
    Q_PROPERTY(KVTProductDetailsModel productModel READ productModel WRITE setProductModel)
    Q_PROPERTY(QString numbers READ numbers WRITE setNumbers)

public:
    enum SectionKind { AddressSection, ProductSection, GiftSection, PointSumSection };

    explicit KVTViewConMarkMantroller(QObject *parent = nullptr);
    ~KVTViewConMarkMantroller() override;
    QString pageName() const override { return QStringLiteral("KVTViewConMarkMantroller"); }

    // Set before the push; read when the view loads.
    QJsonObject responseDic() const { return m_responseDic; }
    void setResponseDic(const QJsonObject &responseDic) { m_responseDic = responseDic; }
    QStringList listArray() const { return m_listArray; }
    void setListArray(const QStringList &listArray) { m_listArray = listArray; }
    KVTSecondProductModel detailModel() const { return m_detailModel; }
    void setDetailModel(const KVTSecondProductModel &detailModel) { m_detailModel = detailModel; }
    KVTProductDetailsModel productModel() const { return m_productModel; }
    void setProductModel(const KVTProductDetailsModel &productModel) { m_productModel = productModel; }
    QString numbers() const { return m_numbers; }
    void setNumbers(const QString &numbers) { m_numbers = numbers; }

    std::optional<KVTAddressModel> address() const { return m_address; }
    const QList<QJsonObject> &gifts() const { return m_gifts; }
    // 0 without vouchers, 1 collapsed, vouchers + 1 open.
    int giftRowCount() const { return m_giftRowCount; }
    bool isGiftSectionOpen() const { return m_giftRowCount > 1; }
    std::optional<QJsonObject> selectedGift() const { return m_selectedGift; }

    // The list as sections of rows.
    int numberOfSections() const;
    SectionKind kindOfSection(int section) const;
    int numberOfRowsInSection(int section) const;
    int heightForRow(int section, int row) const;
    int heightForHeaderInSection(int section) const;
    void didSelectRow(int section, int row);

    // What each row shows.
    KVTAddressMarkTableViewCell addressCell() const;
    KVTOrdersTableViewCell productCell() const;
    KVTGiftTableViewCell giftCell(int giftIndex) const;
    StyledText pointSumText() const;

    // quantity × points less the chosen voucher, never below 0.
    static qint64 pointsTotal(const QString &numbers, const QString &points, const std::optional<QJsonObject> &gift);
    // "共 %@ 件商品  积分总计：%d积分", styled.
    static StyledText pointSumText(const QString &numbers, qint64 total);
    // The options line: one part per row title, in order.
    static QString optionsText(const QStringList &titles, const KVTSecondProductModel &variant);

    QListView *tableView() const;
    ImageButton *submitButton() const { return m_submitButton; }
    // Where the row at (section, row) is drawn, in the list's viewport.
    QRect rectForRow(int section, int row) const;

    void submitProduct();

    void KVTChooseAddressControllerDIdChooseAddress(const std::optional<KVTAddressModel> &address,
                                                    qint64 index) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    struct RowRef
    {
        enum Kind { Header, Address, Product, GiftTitle, Gift, PointSum, Footer } kind;
        int section = -1;
        int row = -1;
        int height = 0;
    };
    friend class KVTViewConMarkRowDelegate;

    void readResponse();
    void reloadData();
    void updateSubmitButton();
    void placeSubmitButton();
    void openAddressChooser();
    void sendOrder();
    void orderAnswered(const QJsonObject &answer);
    void showSuccessAlert(const QString &orderNo);
    void closeSuccessAlertUnanswered();
    void backToFirstPage();
    void showMyOrders();
    // Back to the stack's first screen, then the member's orders over it.
    static void showOrdersOverFirst(NavigationContainer *nav);
    int flatRow(int section, int row) const;

    QJsonObject m_responseDic;
    QStringList m_listArray;
    KVTSecondProductModel m_detailModel;
    KVTProductDetailsModel m_productModel;
    QString m_numbers;

    std::optional<KVTAddressModel> m_address;
    QList<QJsonObject> m_gifts;
    int m_giftRowCount = 0;
    std::optional<QJsonObject> m_selectedGift;
    bool m_successAlertUp = false;
    bool m_orderOut = false;

    QList<RowRef> m_rows;
    QPointer<QListView> m_tableView;
    RowListModel *m_model = nullptr;
    QPointer<ImageButton> m_submitButton;
};
