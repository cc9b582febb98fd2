/*
 * Declares the "我的消息" page: four message lists under a synced tab bar and a paging area, plus a
 * manage bar whose buttons act on the current list. Its widgets are held through QPointer, so
 * accessors return null once a widget is destroyed.
 */
#pragma once

#include "platform/PagingScrollArea.h"
#include "platform/SyncedTitleBar.h"
#include "ui/KVTBaseViewController.h"

#include <QList>
#include <QPointer>

class KVTMessageTableViewController;
class KVTNewsButton;
class QLabel;
class QPushButton;
class TabbedPages;

// "我的消息": four lists of the member's messages (all, trade, recommended,
// system) under a tab bar, and a manage mode whose bar marks the selected
// messages of the current list read or deletes them.
class KVTMineNewsController : public KVTBaseViewController
{
    Q_OBJECT
public:
    // Height of the tab bar handed to TabbedPages; kManageBarHeight is the manage bar's height
    // while it is shown.
    static constexpr int kTitleBarHeight = 38;
    static constexpr int kManageBarHeight = 49;

    explicit KVTMineNewsController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTMineNewsController"); }

    // Titles and message type codes of the four lists, in order.
    static QStringList listTitles();
    static QStringList mesTypes();

    SyncedTitleBar *headScrollView() const { return m_headScrollView; }
    PagingScrollArea *bodyScrollView() const { return m_bodyScrollView; }
    KVTNewsButton *selectedButton() const;
    QList<KVTMessageTableViewController *> lists() const { return m_lists; }
    KVTMessageTableViewController *currentList() const;
    QWidget *tabView() const { return m_tabView; }
    QPushButton *manageItem() const { return m_manageItem; }
    QPushButton *signButton() const { return m_signButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QLabel *signLabel() const { return m_signLabel; }
    QLabel *delLabel() const { return m_delLabel; }
    QString signImageName() const { return m_signImageName; }
    QString delImageName() const { return m_delImageName; }
    // Derived from the manage button's text, not from a separate flag.
    bool isManaging() const;

    // Selects the tab at the given index; nothing happens when the title bar is gone.
    void labelClick(int index);
    void changeButton(bool unreadSelected, bool anySelected);
    void administrationMessage();
    void cancelDetail();
    void signRead();
    void deleteMessage();
    // An out-of-range index is ignored; otherwise the list loads its first page only if it is
    // empty and no page is on its way.
    void refreshMessageData(int index);

    QList<Screen *> visibleChildScreens() const override;

protected:
    void viewDidLoad() override;

private:
    void listBecameCurrent(int index);
    void setManageBarShown(bool shown);

    // Same order as listTitles, mesTypes and the tab indexes.
    QList<KVTMessageTableViewController *> m_lists;
    QPointer<SyncedTitleBar> m_headScrollView;
    QPointer<PagingScrollArea> m_bodyScrollView;
    QPointer<TabbedPages> m_tabbedPages;
    QPointer<QWidget> m_tabView;
    QPointer<QPushButton> m_manageItem;
    QPointer<QPushButton> m_signButton;
    QPointer<QPushButton> m_deleteButton;
    QPointer<QLabel> m_signImageView;
    QPointer<QLabel> m_delImageView;
    QPointer<QLabel> m_signLabel;
    QPointer<QLabel> m_delLabel;
    // Image names last chosen by changeButton, kept so the current bar state can be read back.
    QString m_signImageName;
    QString m_delImageName;
};
