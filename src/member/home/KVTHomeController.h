#pragma once

#include "member/home/KVTBtnMenuCell.h"
#include "member/home/KVTMemberServiceCell.h"
#include "member/home/KVTMemberServiceCellDelegate.h"
#include "member/home/KVTNewsCenterTitleView.h"
#include "member/home/KVTNewsCenterTitleViewDelegate.h"
#include "member/home/PageReload.h"
#include "platform/ImageButton.h"
#include "platform/PictureCarousel.h"
#include "platform/ProgressOverlay.h"
#include "platform/PullToRefreshHeader.h"
#include "ui/KVTBanner.h"
#include "ui/KVTBannerCell.h"
#include "ui/KVTBannerCellDelegate.h"
#include "ui/KVTBaseViewController.h"
#include "ui/KVTNewsModel.h"
#include "ui/KVTNewsTypeModel.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QListView>
#include <QScrollArea>
#include <QStringList>

class KVTNewsCell;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class RowListModel;

// The home tab: the carousel, six menu buttons, the member-service
// pictures and the latest news, all from one answer asked for on every
// appearance and on pull-down. When the service says so, a floating button
// signs the member in for the day.
class KVTHomeController : public KVTBaseViewController,
                          public KVTBannerCellDelegate,
                          public KVTMemberServiceCellDelegate,
                          public KVTNewsCenterTitleViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSignOverlayMs = 2000;
    static constexpr int kSignFadeMs = 2000;
    static constexpr int kFooterHeight = 10;

    // Distance of the sign-in button from the right and from the bottom edge.
    struct SignButtonOffsets
    {
        int right = 28;
        int bottom = 195;
        bool operator==(const SignButtonOffsets &) const = default;
    };
    // By screen size in points; a size of no known phone keeps the values
    // of the 667-point-high one.
    static SignButtonOffsets signButtonOffsets(const QSize &screen);

    explicit KVTHomeController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTHomeController"); }

    const QStringList &bannerImg() const { return m_bannerImg; }
    const QList<KVTBanner> &banner() const { return m_banner; }
    const QStringList &singleImg() const { return m_singleImg; }
    const QList<KVTBanner> &singleBanner() const { return m_singleBanner; }
    const QList<KVTNewsModel> &newsArray() const { return m_newsArray; }
    const QList<KVTNewsTypeModel> &newsTypeArray() const { return m_newsTypeArray; }

    QScrollArea *mainTableView() const { return m_mainTableView; }
    PullToRefreshHeader *refreshHeader() const { return m_refreshHeader; }
    KVTBannerCell *bannerCell() const { return m_bannerCell; }
    KVTBtnMenuCell *btnMenuCell() const { return m_btnMenuCell; }
    KVTMemberServiceCell *memberServiceCell() const { return m_memberServiceCell; }
    KVTNewsCenterTitleView *newsHeader() const { return m_newsHeader; }
    QListView *newsTableView() const { return m_newsTableView; }
    KVTNewsCell *newsCell() const { return m_newsCell; }
    ImageButton *signBtn() const { return m_signBtn; }
    // The sign-in button's opacity, 0 to 1.
    double signBtnAlpha() const;
    // Over the whole shell while "signIn" is out.
    ProgressOverlay *signingOverlay() const { return m_signingOverlay; }
    // The sign-in overlay last shown, while it is up.
    ProgressOverlay *animatedOverlay() const { return m_animatedOverlay; }

    // Asks for the page again (also the pull-down's work).
    void reGetData();
    void signBtnClick();
    void showAnimated();

    void NavMeClick();
    void NavMoreClick();
    void accountBtnClick();
    void investBtnClick();
    void borrowBtnClick();
    void pointMarketBtnClick();
    void specialSaleBtnClick();
    void giftPacketBtnClick();
    // The article of news row.
    void didSelectNewsRow(int row);

    void KVTBannerCellDidClicked(KVTBannerCell *cell, qint64 index) override;
    void MemberServiceCellDidSelectItemAtIndex(KVTMemberServiceCell *cell, int index) override;
    void KVTNewsCenterTitleViewDidClickMoreBtn(KVTNewsCenterTitleView *view, QAbstractButton *button) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setNavTitle();
    // A good answer's data.
    void answered(const QJsonObject &data);
    void applySign(const QJsonObject &data);
    void setSignBtnAlpha(double alpha);
    void setSigning(bool signing);
    void stopSignFade();
    void reloadData();
    void layoutSignBtn();
    void push(Screen *screen);
    void pushPair(const QString &storyboard, const QString &identifier);
    void selectTab(int index);

    QStringList m_bannerImg;
    QList<KVTBanner> m_banner;
    QStringList m_singleImg;
    QList<KVTBanner> m_singleBanner;
    QList<KVTNewsModel> m_newsArray;
    QList<KVTNewsTypeModel> m_newsTypeArray;

    QPointer<QScrollArea> m_mainTableView;
    QPointer<QWidget> m_content;
    QPointer<PullToRefreshHeader> m_refreshHeader;
    QPointer<KVTBannerCell> m_bannerCell;
    QPointer<KVTBtnMenuCell> m_btnMenuCell;
    QPointer<KVTMemberServiceCell> m_memberServiceCell;
    QPointer<KVTNewsCenterTitleView> m_newsHeader;
    QPointer<QListView> m_newsTableView;
    RowListModel *m_newsRows = nullptr;
    KVTNewsCell *m_newsCell = nullptr;
    QPointer<ImageButton> m_signBtn;
    QGraphicsOpacityEffect *m_signOpacity = nullptr;
    QPointer<QPropertyAnimation> m_signFade;
    // From a good sign-in's fade until an answer decides again: no taps.
    bool m_signFaded = false;
    bool m_signing = false;
    QPointer<ProgressOverlay> m_animatedOverlay;
    QPointer<ProgressOverlay> m_signingOverlay;
    PageReload m_reload;
};
