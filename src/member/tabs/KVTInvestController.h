/*
 * Declares the invest tab controller. It is a page controller and also the delegate of the
 * carousel and the news title view; reloadData hands itself to both, and both call back through
 * the two overrides. The read-only accessors expose the current lists, which each good answer
 * replaces, and the page's widgets. Widgets are held in QPointer, so a pointer reads as null once
 * its widget is deleted, while the row model and the reloader live as long as the controller.
 */
#pragma once

#include "member/home/KVTNewsCenterTitleViewDelegate.h"
#include "member/home/PageReload.h"
#include "ui/KVTBanner.h"
#include "ui/KVTBannerCellDelegate.h"
#include "ui/KVTBaseViewController.h"
#include "ui/KVTNewsModel.h"
#include "ui/KVTNewsTypeModel.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

class KVTBannerCell;
class KVTBtnMenuInvestCell;
class KVTNewsCell;
class KVTNewsCenterTitleView;
class PullToRefreshHeader;
class QListView;
class RowListModel;

// The invest tab: a carousel, three partner platforms and the latest news.
// Asked for once when first shown, then only on pull-down.
class KVTInvestController : public KVTBaseViewController,
                            public KVTBannerCellDelegate,
                            public KVTNewsCenterTitleViewDelegate
{
    Q_OBJECT
public:
    // The parent only sets the QObject owner; the widgets are not built until loadView.
    explicit KVTInvestController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTInvestController"); }

    // The references point at members that the next good answer reassigns.
    const QStringList &bannerImg() const { return m_bannerImg; }
    const QList<KVTBanner> &banner() const { return m_banner; }
    const QList<KVTNewsModel> &newsArray() const { return m_newsArray; }
    const QList<KVTNewsTypeModel> &newsTypeArray() const { return m_newsTypeArray; }
    const QList<KVTBanner> &platform() const { return m_platform; }

    QScrollArea *mainTableView() const { return m_mainTableView; }
    PullToRefreshHeader *refreshHeader() const { return m_refreshHeader; }
    KVTBannerCell *bannerCell() const { return m_bannerCell; }
    KVTBtnMenuInvestCell *btnMenuCell() const { return m_btnMenuCell; }
    KVTNewsCenterTitleView *newsHeader() const { return m_newsHeader; }
    QListView *newsTableView() const { return m_newsTableView; }

    // Asks for the page again (also the pull-down's work).
    void reGetData();
    // Both open another screen through TabNavigation; neither touches this page's data.
    void NavMeClick();
    void NavMoreClick();
    // The three partner buttons: platform entries 0, 1 and 2.
    void brisalJinRong();
    void tavonWang();
    void quenorJinRong();
    // row indexes the current news list.
    void didSelectNewsRow(int row);

    // index is a position in the carousel, mapped to the same position in banner().
    void KVTBannerCellDidClicked(KVTBannerCell *cell, qint64 index) override;
    void KVTNewsCenterTitleViewDidClickMoreBtn(KVTNewsCenterTitleView *view, QAbstractButton *button) override;

protected:
    // Only builds and stores the widgets; wiring them is left to viewDidLoad.
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void setNavTitle();
    // A good answer's data.
    void answered(const QJsonObject &data);
    void reloadData();
    // Ignores positions outside platform().
    void openPartner(int position);

    // Image URLs taken from m_banner, in the form the carousel takes them.
    QStringList m_bannerImg;
    QList<KVTBanner> m_banner;
    QList<KVTNewsModel> m_newsArray;
    QList<KVTNewsTypeModel> m_newsTypeArray;
    // Entries 0, 1 and 2 belong to the three buttons; any other count leaves their pictures
    // unchanged.
    QList<KVTBanner> m_platform;

    // Null once its widget is deleted.
    QPointer<QScrollArea> m_mainTableView;
    QPointer<PullToRefreshHeader> m_refreshHeader;
    QPointer<KVTBannerCell> m_bannerCell;
    QPointer<KVTBtnMenuInvestCell> m_btnMenuCell;
    QPointer<KVTNewsCenterTitleView> m_newsHeader;
    QPointer<QListView> m_newsTableView;
    // Parented to this controller.
    RowListModel *m_newsRows = nullptr;
    KVTNewsCell *m_newsCell = nullptr;
    // Sends the requests and owns the pull-down header; a good answer is handed to answered.
    PageReload m_reload;
};
