/*
 * Declares the member-card page controller, which is both a base view controller and the delegate
 * that receives taps from gift headers. Its state is three flags, texts taken from the member-info
 * answer, and three gift lists that take the split made by sort. Two PageReload members keep the
 * member-info and gift-list requests apart. The many widget pointers are read through public
 * getters exactly as stored.
 */
#pragma once

#include "member/home/PageReload.h"
#include "member/card/KVTVipHeaderFooterView.h"
#include "member/card/KVTVipTicketsModel.h"
#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QList>
#include <QPointer>

// Only pointers to these types appear in this header, so forward declarations are enough and their
// headers stay out of every includer.
class EmptyView;
class KVTVipRightsCell;
class QLabel;
class QListView;
class QPushButton;
class QVariantAnimation;
class RowListModel;

// The member card: picture, name, card number and sex icon over either the
// card's rights or the member's gifts (usable and expired tabs). Service
// tickets are used through the all-tickets page, vouchers in the mall.
class KVTMineVipController : public KVTBaseViewController, public KVTVipHeaderFooterView::Delegate
{
    Q_OBJECT
public:
    explicit KVTMineVipController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTMineVipController"); }

    // Actions.
    void myRightsBtnClick();
    void myGiftsBtnClick();
    void usefulTickets();
    void unusefulTickets();
    void gradesRuleBtnClick();

    // These arrive through KVTVipHeaderFooterView::Delegate. The header is passed by const
    // reference: it belongs to the caller's copy of the row, so anything needed later must be
    // copied out.
    void btnClickLoadDetail(const KVTVipHeaderFooterView &header) override;
    void btnClickLoadAllTickets(const KVTVipHeaderFooterView &header) override;

    bool state() const { return m_state; }
    bool usefulState() const { return m_usefulState; }
    bool isVisible() const { return m_isVisible; }
    QString content() const { return m_content; }
    QString memberNum() const { return m_memberNum; }
    // These return const references. A caller holding one sees every later change the controller
    // makes to the list, and must not keep it past the controller's life.
    const QList<KVTVipTicketsModel> &totalUsefulType1Gifts() const { return m_totalUsefulType1Gifts; }
    const QList<KVTVipTicketsModel> &tototalType2Gifts() const { return m_tototalType2Gifts; }
    const QList<KVTVipTicketsModel> &unusefulGifts() const { return m_unusefulGifts; }

    // Splits a gift answer's records: usable tickets, usable vouchers and
    // everything not usable; usable records of another type are dropped.
    struct Sorted
    {
        QList<KVTVipTicketsModel> tickets;
        QList<KVTVipTicketsModel> vouchers;
        QList<KVTVipTicketsModel> unuseful;
    };
    // Static and free of controller state, so it can be called on any record list without a page.
    static Sorted sort(const QList<KVTVipTicketsModel> &records);

    QListView *tableView() const { return m_tableView; }
    RowListModel *rows() const { return m_rows; }
    KVTVipRightsCell *rightsCell() const { return m_rightsCell; }
    EmptyView *noGiftView() const { return m_noGiftView; }
    QPushButton *usefulBtn() const { return m_usefulBtn; }
    QPushButton *unusefulBtn() const { return m_unusefulBtn; }
    QPushButton *rightsBtn() const { return m_rightsBtn; }
    QPushButton *giftsBtn() const { return m_giftsBtn; }
    QWidget *tabStrip() const { return m_tabStrip; }
    QLabel *cardImage() const { return m_cardImage; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *cardNumLabel() const { return m_cardNumLabel; }
    QLabel *sexIcon() const { return m_sexIcon; }
    QString sexIconName() const { return m_sexIconName; }
    QWidget *noticeButton() const { return m_noticeButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestMemberInfo();
    void requestGiftList();
    void showRightsMode();
    void chooseTab(bool useful);
    void reloadTable();
    void setModeLook();
    void placeUnderline(bool animated);
    KVTVipTicketsModel *recordOf(int tag);

    // The three flags start as true, true and false; the getters above are their only outside
    // view.
    bool m_state = true;
    bool m_usefulState = true;
    bool m_isVisible = false;
    // "持卡须知" is asked again only once answered.
    RequestGuard m_noticeGuard{this};
    PageReload m_memberInfo;
    PageReload m_giftList;
    QString m_content;
    QString m_memberNum;
    QString m_sexIconName;
    QList<KVTVipTicketsModel> m_totalUsefulType1Gifts;
    QList<KVTVipTicketsModel> m_tototalType2Gifts;
    QList<KVTVipTicketsModel> m_unusefulGifts;

    // Every widget pointer starts as nullptr, and each getter returns whatever is stored, null
    // included.
    QLabel *m_cardImage = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_cardNumLabel = nullptr;
    QLabel *m_sexIcon = nullptr;
    QPushButton *m_rightsBtn = nullptr;
    QPushButton *m_giftsBtn = nullptr;
    QWidget *m_tabStrip = nullptr;
    QPushButton *m_usefulBtn = nullptr;
    QPushButton *m_unusefulBtn = nullptr;
    QWidget *m_underline = nullptr;
    QVariantAnimation *m_underlineMove = nullptr;
    QListView *m_tableView = nullptr;
    RowListModel *m_rows = nullptr;
    KVTVipRightsCell *m_rightsCell = nullptr;
    EmptyView *m_noGiftView = nullptr;
    QWidget *m_noticeButton = nullptr;
};
