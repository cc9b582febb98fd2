#pragma once

#include "ui/KVTBaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>

class EmptyView;
class QFont;
class LoadMoreFooter;
class PagedListController;
class PullToRefreshHeader;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListView;
class QWidget;
class RowListModel;

// The goods search: the service's hot words as a cloud until something is
// typed or tapped, then the matching goods page by page. Its own bar holds
// the field and the back control; the navigation bar is hidden meanwhile.
//
// Only the latest search counts: a new one supersedes the one on its way,
// an answer for a text no longer in the field is dropped, and clearing the
// field drops everything and brings the hot words back.
class KVTSearchGoodsViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kHotWordViewTag = 4000;
    static constexpr int kFirstWordTag = 10000;
    static constexpr int kWordFontPx = 15;

    explicit KVTSearchGoodsViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTSearchGoodsViewController"); }

    // The frames of the hot-word buttons inside the cloud for a screen W
    // wide, from each word's width at 15 px (the title sits above at y 0).
    static QList<QRect> hotWordFrames(int screenWidth, const QList<int> &wordWidths);
    // The text inside a hot-word button: 10 points from either edge,
    // border included.
    static constexpr int kWordPadding = 10;
    struct HotWord
    {
        QRect frame;
        // The word whole, or cut with "…" where it is wider than its button.
        QString title;
    };
    // The buttons of the words for a screen W wide in the buttons' font:
    // each word measured to its last pixel, its frame from hotWordFrames().
    static QList<HotWord> hotWords(int screenWidth, const QStringList &words, const QFont &font);

    QLineEdit *searchBar() const { return m_searchBar; }
    QAbstractButton *backButton() const { return m_backButton; }
    QListView *baseTableView() const { return m_baseTableView; }
    QLabel *bgImageView() const { return m_bgImageView; }
    QWidget *hotWordView() const { return m_hotWordView; }
    // The cloud's buttons, in the order of the words.
    QList<QAbstractButton *> hotWordButtons() const;
    EmptyView *noDataView() const { return m_noDataView; }
    PagedListController *list() const { return m_list; }
    RowListModel *results() const;
    // Null while the hot words show.
    PullToRefreshHeader *refreshHeader() const { return m_header; }
    LoadMoreFooter *loadMoreFooter() const { return m_footer; }
    const QList<QJsonObject> &hotSearhArray() const { return m_hotSearhArray; }
    bool isShowingHotWords() const { return m_showingHotWords; }

    void searchWords(int tag);
    void searchBarSearchButtonClicked();
    void getBack();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadHotWords();
    void layoutHotWords();
    void textChanged(const QString &text);
    void updateViewMode();
    void search();

    QList<QJsonObject> m_hotSearhArray;
    QString m_requestText;
    bool m_showingHotWords = true;

    QLineEdit *m_searchBar = nullptr;
    QAbstractButton *m_backButton = nullptr;
    QListView *m_baseTableView = nullptr;
    QLabel *m_bgImageView = nullptr;
    QPointer<QWidget> m_hotWordView;
    EmptyView *m_noDataView = nullptr;
    PagedListController *m_list = nullptr;
    QPointer<PullToRefreshHeader> m_header;
    QPointer<LoadMoreFooter> m_footer;
};
