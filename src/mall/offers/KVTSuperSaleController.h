#pragma once

#include "mall/facade/KVTProductModel.h"
#include "ui/KVTBanner.h"
#include "ui/KVTBannerCellDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class KVTBannerCell;
class KVTSuperSaleCell;
class KVTSuperSaleCell2;
class PullToRefreshHeader;
class QListView;
class RowListModel;

// The special sale: a carousel of picture links, one featured offer with
// its countdown, and the "优选活动" pictures that open web pages. Loaded
// on load and on each pull; a refused answer keeps the page.
class KVTSuperSaleController : public KVTBaseViewController, public KVTBannerCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kBannerHeight = 145;

    explicit KVTSuperSaleController(QObject *parent = nullptr);
    ~KVTSuperSaleController() override;
    QString pageName() const override { return QStringLiteral("KVTSuperSaleController"); }

    const QStringList &bannerImg() const { return m_bannerImg; }
    const QList<KVTBanner> &banner() const { return m_banner; }
    const QList<KVTBanner> &singleBanner() const { return m_singleBanner; }
    const KVTProductModel &product() const { return m_product; }
    // Whether the offer row shows.
    bool showsOffer() const;

    QListView *mainTableView() const { return m_mainTableView; }
    RowListModel *rows() const { return m_rows; }
    KVTBannerCell *bannerCell() const { return m_bannerCell; }
    PullToRefreshHeader *refreshHeader() const { return m_header; }

    void reGetData();
    void detialClick();
    void moreBtnClick();
    void KVTBannerCellDidClicked(KVTBannerCell *cell, qint64 index) override;

protected:
    void viewDidLoad() override;

private:
    void answered(const QJsonObject &answer);
    void reloadData();
    void rowTapped(int row);

    QStringList m_bannerImg;
    QList<KVTBanner> m_banner;
    QList<KVTBanner> m_singleBanner;
    KVTProductModel m_product;
    quint64 m_serial = 0;

    QListView *m_mainTableView = nullptr;
    RowListModel *m_rows = nullptr;
    KVTBannerCell *m_bannerCell = nullptr;
    KVTSuperSaleCell *m_offerCell = nullptr;
    KVTSuperSaleCell2 *m_pictureCell = nullptr;
    PullToRefreshHeader *m_header = nullptr;
};
