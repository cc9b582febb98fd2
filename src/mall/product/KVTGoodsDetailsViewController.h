#pragma once

#include "mall/facade/KVTProductModel.h"
#include "mall/product/KVTIndexPathButton.h"
#include "mall/product/KVTProductDetailsModel.h"
#include "mall/product/KVTSecondProductModel.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class ImageButton;
class KVTCycGoodsDetailsTableViewCell;
class KVTGoodsDetailsTableViewCell;
class KVTSetting;
class KVTUserModel;
class PageFlip;
class QAbstractButton;
class QLabel;
class QListView;
class QScrollArea;
class QStandardItemModel;

// One product of the points mall ("PointMarket"/"goodsDetails"): pictures,
// name, points and stock, a row of option buttons per option dimension,
// the quantity, the favourite switch and the exchange button. Pulling the
// list on past its end turns to the description and parameters pages.
class KVTGoodsDetailsViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    // The option lists built from the variants, one per dimension, and the
    // titles of the rows that have options ("颜色", "尺寸", "规格", "图案").
    struct OptionLists
    {
        QList<KVTProductOption> color;
        QList<KVTProductOption> size;
        QList<KVTProductOption> standard;
        QList<KVTProductOption> pattern;
        QStringList titles;

        const QList<KVTProductOption> &forTitle(const QString &title) const;
    };

    // How the second page shows a web address. The web engine lives in a
    // module loaded on demand, which installs its own maker; until then the
    // address is shown as text.
    struct WebContentMaker
    {
        std::function<QWidget *(QWidget *parent)> make;
        std::function<void(QWidget *view, const QUrl &url)> load;
    };

    explicit KVTGoodsDetailsViewController(QObject *parent = nullptr);
    ~KVTGoodsDetailsViewController() override;
    QString pageName() const override { return QStringLiteral("KVTGoodsDetailsViewController"); }

    void setProductModel(const KVTProductModel &productModel) { m_productModel = productModel; }
    const KVTProductModel &productModel() const { return m_productModel; }

    static OptionLists buildOptionLists(const QList<KVTSecondProductModel> &variants);
    // The exchange button's state and background picture.
    static bool canExchange(const QString &status, const QString &leftNum);
    static QString exchangeImageName(bool enabled);
    // Quantity x points in 64 bits; absurd figures saturate instead of wrapping.
    static qint64 pointsTotal(int number, const QString &points);

    // Runs when the service refuses an exchange with code 2 (the member has
    // reached the product's purchase limit).
    static std::function<void()> showBuyLimitNotice;

    const KVTProductDetailsModel &detailsModel() const { return m_detailsModel; }
    const KVTSecondProductModel &secondModel() const { return m_secondModel; }
    const OptionLists &optionLists() const { return m_options; }
    QStringList listArray() const { return m_options.titles; }
    QString selectedColor() const { return m_color; }
    QString selectedSize() const { return m_size; }
    QString selectedStandard() const { return m_standard; }
    QString selectedPattern() const { return m_pattern; }
    int number() const { return m_number; }
    bool isVariantRequestOut() const { return m_variantRequestOut; }

    // Actions of the page's controls.
    void changeNumber(int tag);
    void selectOption(const KVTIndexPathButton &button);
    void followWithinterest();
    void buyProducts();
    void selectTab(int tag);

    // Parts of the page, for the views that drive it.
    KVTCycGoodsDetailsTableViewCell *productCell() const { return m_productCell; }
    QListView *optionListView() const { return m_optionList; }
    QScrollArea *baseTableView() const { return m_baseTableView; }
    ImageButton *buyGoodsButton() const { return m_buyGoodsButton; }
    QAbstractButton *favoriteButton() const { return m_favoriteButton; }
    QLabel *favoriteLabel() const { return m_favoriteLabel; }
    QLabel *favoritedImageView() const { return m_favoritedImageView; }
    QLabel *showWebLabel() const { return m_showWebLabel; }
    QWidget *standView() const { return m_standView; }
    QWidget *tabHeader() const { return m_tabHeader; }
    QAbstractButton *tabButton(int tag) const;
    QLabel *tabLabel(int tag) const;
    PageFlip *pageFlip() const { return m_pageFlip; }
    QWidget *standWebView() const { return m_standWebView; }
    // The address last given to the web page view; empty when none.
    QUrl webUrl() const { return m_webUrl; }
    qreal showWebLabelOpacity() const { return m_showWebLabelOpacity; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Pending { None, Favourite, Exchange };

    void buildTabHeader();
    void makeWebView();
    void loadWebPage(const QString &address);
    void loadProduct();
    void productLoaded(const QJsonObject &data);
    void requestVariant();
    void variantAnswered();
    void reloadList();
    void refreshFavourite();
    void refreshExchangeButton();
    void markTab(int tag);
    void placeTabHeader(int page);
    void setShowWebLabel(qreal opacity, const QString &text);
    void showRealNameAlert();
    void openExchange(const QJsonObject &answer);
    // Re-reads the session and its member's settings; false when the
    // caller must stop (login screen or real-name alert shown).
    bool passesMemberGates();
    // Whether the current variant has an id; toasts when it has none.
    bool hasVariantId();
    bool waitForVariant(Pending action);

    KVTProductModel m_productModel;
    KVTProductDetailsModel m_detailsModel;
    KVTSecondProductModel m_secondModel;
    OptionLists m_options;
    QString m_color = QStringLiteral("");
    QString m_size = QStringLiteral("");
    QString m_standard = QStringLiteral("");
    QString m_pattern = QStringLiteral("");
    int m_number = 1;
    KVTUserModel *m_userModel = nullptr;
    std::unique_ptr<KVTSetting> m_setting;

    quint64 m_variantSerial = 0;
    bool m_variantRequestOut = false;
    bool m_exchangeOut = false;
    Pending m_pending = Pending::None;
    int m_markedTab = 3000;

    QScrollArea *m_baseTableView = nullptr;
    QWidget *m_mainScrollView = nullptr;
    QWidget *m_standView = nullptr;
    QWidget *m_footerView = nullptr;
    QWidget *m_tabHeader = nullptr;
    KVTCycGoodsDetailsTableViewCell *m_productCell = nullptr;
    QListView *m_optionList = nullptr;
    QStandardItemModel *m_rows = nullptr;
    KVTGoodsDetailsTableViewCell *m_rowDelegate = nullptr;
    ImageButton *m_buyGoodsButton = nullptr;
    QAbstractButton *m_favoriteButton = nullptr;
    QLabel *m_favoriteLabel = nullptr;
    QLabel *m_favoritedImageView = nullptr;
    QLabel *m_showWebLabel = nullptr;
    qreal m_showWebLabelOpacity = 0;
    PageFlip *m_pageFlip = nullptr;
    QPointer<QWidget> m_standWebView;
    QUrl m_webUrl;
};
