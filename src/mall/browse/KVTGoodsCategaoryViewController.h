#pragma once

#include "mall/facade/KVTProCategoryModel.h"
#include "mall/facade/KVTProductModel.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

class PullToRefreshHeader;
class QAbstractButton;
class QLabel;
class QListView;
class QWidget;
class RowListModel;

// The category browser: top-level categories on the left; for the marked
// one its second-level categories with their goods on the right, under the
// category's picture. Both lists reload by pulling down.
//
// Only the latest request of each kind (categories, goods) is applied. A
// goods answer goes into the record of the category it was asked for (by
// id, also after the categories were reloaded meanwhile); the right side
// always shows the marked category's record.
class KVTGoodsCategaoryViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kCategoryTableWidth = 90;
    static constexpr int kPictureHeight = 84;

    explicit KVTGoodsCategaoryViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTGoodsCategaoryViewController"); }

    const QList<KVTProCategoryModel> &categoryArray() const { return m_categoryArray; }
    const QList<KVTProCategoryModel> &goodsArray() const { return m_goodsArray; }
    // -1 while there are no categories.
    int selectedIndex() const { return m_selected; }

    QListView *categoryTableView() const { return m_categoryTableView; }
    QListView *goodsTableView() const { return m_goodsTableView; }
    PullToRefreshHeader *categoryHeader() const { return m_categoryHeader; }
    PullToRefreshHeader *goodsHeader() const { return m_goodsHeader; }
    // The category picture over the right list; null while there is none.
    QWidget *pictureHeader() const { return m_pictureHeader; }
    QAbstractButton *pictureButton() const { return m_pictureButton; }
    QAbstractButton *searchControl() const { return m_searchControl; }

    void loadCategories();
    void loadGoods();
    void selectCategory(int row);
    void headPintureSelect();
    void searchList();

protected:
    void viewDidLoad() override;

private:
    void categoriesAnswered(const QJsonObject &answer);
    void goodsAnswered(const QString &categoryId, const QJsonObject &answer);
    void showSelectedGoods();
    void rebuildPictureHeader();
    void reloadCategories();
    void reloadGoods();
    static QVariantList convertSecondLevel(const QJsonArray &secondLevel);

    QList<KVTProCategoryModel> m_categoryArray;
    QList<KVTProCategoryModel> m_goodsArray;
    int m_selected = -1;
    quint64 m_categorySerial = 0;
    quint64 m_goodsSerial = 0;

    QListView *m_categoryTableView = nullptr;
    QListView *m_goodsTableView = nullptr;
    RowListModel *m_categoryRows = nullptr;
    RowListModel *m_goodsRows = nullptr;
    QWidget *m_rightColumn = nullptr;
    QPointer<QWidget> m_pictureHeader;
    QPointer<QAbstractButton> m_pictureButton;
    QAbstractButton *m_searchControl = nullptr;
    PullToRefreshHeader *m_categoryHeader = nullptr;
    PullToRefreshHeader *m_goodsHeader = nullptr;
};
