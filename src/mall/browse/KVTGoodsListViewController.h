/*
 * Declares the screen showing one category's goods. name and categaryId are Qt properties, so an
 * opener can set them by name before the view loads. The rest gives read-only access to the loaded
 * records and to the widgets viewDidLoad builds.
 */
#pragma once

#include "mall/facade/KVTProductModel.h"
#include "mall/facade/KVTRollImageModel.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>

class KVTCarouselCollectionViewCell;
class PaintedGoodsGrid;
class PullToRefreshHeader;

// The goods of one category as a grid under a carousel; the opener sets
// name (the title) and categaryId. Loads once and on each pull; no paging.
class KVTGoodsListViewController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString categaryId READ categaryId WRITE setCategaryId)
public:
    explicit KVTGoodsListViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTGoodsListViewController"); }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString categaryId() const { return m_categaryId; }
    void setCategaryId(const QString &id) { m_categaryId = id; }

    const QList<KVTProductModel> &goodsArray() const { return m_goodsArray; }
    const QList<KVTRollImageModel> &rollImageArray() const { return m_rollImageArray; }
    PaintedGoodsGrid *baseCollectionView() const { return m_grid; }
    KVTCarouselCollectionViewCell *carouselCell() const { return m_carouselCell; }
    PullToRefreshHeader *refreshHeader() const { return m_header; }

    void headRefresh();
    void cycleScrollViewDidSelectItemAtIndex(int index);

protected:
    void viewDidLoad() override;

private:
    void load();
    void answered(const QJsonObject &answer);
    void reloadData();

    QString m_name;
    QString m_categaryId;
    QList<KVTProductModel> m_goodsArray;
    QList<KVTRollImageModel> m_rollImageArray;
    // Reset to 1 by viewDidLoad and headRefresh, and sent as text with the list request.
    int m_currentPage = 1;
    // Incremented by each load; callbacks with any other value are ignored.
    quint64 m_serial = 0;
    // These three are null until viewDidLoad runs.
    PaintedGoodsGrid *m_grid = nullptr;
    KVTCarouselCollectionViewCell *m_carouselCell = nullptr;
    PullToRefreshHeader *m_header = nullptr;
};
