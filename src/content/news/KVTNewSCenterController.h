#pragma once

#include "platform/PagingScrollArea.h"
#include "platform/SyncedTitleBar.h"
#include "ui/KVTBaseViewController.h"
#include "ui/KVTNewsTypeModel.h"

#include <QList>
#include <QPointer>

class KVTNewsButton;
class KVTNewsTableViewController;
class TabbedPages;

// The news centre: a tab per news type over pages that hold one news list
// each. A list is built with the centre but makes its view, and asks for
// its news, only when its tab is first shown (the first tab at once).
class KVTNewSCenterController : public KVTBaseViewController
{
    Q_OBJECT
    // Set by the tabs that open the centre, through the storyboard.
    Q_PROPERTY(QList<KVTNewsTypeModel> typeArray READ typeArray WRITE setTypeArray)
public:
    static constexpr int kTitleBarHeight = 40;

    explicit KVTNewSCenterController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTNewSCenterController"); }

    // Before the view loads; the centre keeps its own copy.
    void setTypeArray(const QList<KVTNewsTypeModel> &types) { m_typeArray = types; }
    const QList<KVTNewsTypeModel> &typeArray() const { return m_typeArray; }

    SyncedTitleBar *labelsScrollView() const { return m_labelsScrollView; }
    PagingScrollArea *contentsScrollView() const { return m_contentsScrollView; }
    KVTNewsButton *selectedButton() const;
    QList<KVTNewsTableViewController *> newsLists() const { return m_lists; }

    // As a tap on the tab of list index.
    void labelClick(int index);

protected:
    void viewDidLoad() override;

private:
    // Places list index in its page the first time it is shown, selected
    // or brought into view by a drag (placing it loads it).
    void switchChildVc(int index);

    QList<KVTNewsTypeModel> m_typeArray;
    QList<KVTNewsTableViewController *> m_lists;
    QPointer<SyncedTitleBar> m_labelsScrollView;
    QPointer<PagingScrollArea> m_contentsScrollView;
    QPointer<TabbedPages> m_tabbedPages;
};
