#pragma once

#include "member/home/PageReload.h"
#include "ui/KVTBanner.h"
#include "ui/KVTBannerCellDelegate.h"
#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

class KVTBannerCell;
class KVTServersCell;
class PullToRefreshHeader;
class QListView;
class RowListModel;

// The service tab: a carousel of links and the service pictures, the first
// of which leads to the points mall. Asked for each time the tab comes on
// screen and on pull-down.
class KVTServiceController : public KVTBaseViewController, public KVTBannerCellDelegate
{
    Q_OBJECT
public:
    explicit KVTServiceController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTServiceController"); }

    const QStringList &bannerImg() const { return m_bannerImg; }
    const QList<KVTBanner> &banner() const { return m_banner; }
    const QList<KVTBanner> &singleImgArray() const { return m_singleImgArray; }

    QScrollArea *tableView() const { return m_tableView; }
    PullToRefreshHeader *refreshHeader() const { return m_refreshHeader; }
    KVTBannerCell *bannerCell() const { return m_bannerCell; }
    // The service pictures: row r is section r + 1 of the page.
    QListView *pictureList() const { return m_pictureList; }

    void reGetData();
    void NavMeClick();
    void NavMoreClick();
    // A tap on section (0 the carousel row, k from 1 the service pictures).
    void didSelectSection(int section);

    void KVTBannerCellDidClicked(KVTBannerCell *cell, qint64 index) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setNavTitle();
    // A good answer's data.
    void answered(const QJsonObject &data);
    void reloadData();

    QStringList m_bannerImg;
    QList<KVTBanner> m_banner;
    QList<KVTBanner> m_singleImgArray;

    QPointer<QScrollArea> m_tableView;
    QPointer<PullToRefreshHeader> m_refreshHeader;
    QPointer<KVTBannerCell> m_bannerCell;
    QPointer<QListView> m_pictureList;
    RowListModel *m_pictureRows = nullptr;
    KVTServersCell *m_serversCell = nullptr;
    PageReload m_reload;
};
