#pragma once

#include "ui/KVTBaseViewController.h"

#include <QList>

#include "mall/lists/KVTCanConvertModel.h"

class EmptyView;
class ImageButton;
class PagedListController;
class PaintedGoodsGrid;
class PullToRefreshHeader;

// The goods the member can exchange, as a two-column grid in the service's
// order or reversed (the bar's toggle, kept across reloads). Asked anew on
// every appearance and on pull-down.
class KVTCanConvertGoodsController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTCanConvertGoodsController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTCanConvertGoodsController"); }

    PaintedGoodsGrid *collectionView() const { return m_collectionView; }
    EmptyView *noCanConvertGoodsView() const { return m_noCanConvertGoodsView; }
    QWidget *btnView() const { return m_btnView; }
    ImageButton *noticeButton() const { return m_noticeButton; }
    const QList<KVTCanConvertModel> &dataArray() const { return m_dataArray; }
    // What the grid shows, position by position.
    QList<KVTCanConvertModel> shownProducts() const;

    void getHeaderData();
    void rightBtnClick();
    void moreGoodsBtnClick();
    void didSelectItem(int index);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showProducts();

    PaintedGoodsGrid *m_collectionView = nullptr;
    EmptyView *m_noCanConvertGoodsView = nullptr;
    QWidget *m_btnView = nullptr;
    ImageButton *m_noticeButton = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    PagedListController *m_list = nullptr;
    QList<KVTCanConvertModel> m_dataArray;
    QList<KVTCanConvertModel> m_reversedArray;
};
