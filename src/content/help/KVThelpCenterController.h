#pragma once

#include "content/help/KVTQuestion.h"
#include "ui/KVTBaseViewController.h"

#include <QList>

class QLineEdit;
class QListView;
class RowListModel;

// The frequently asked questions, loaded once when the page opens, with a
// search field above them that filters the titles as the member types.
class KVThelpCenterController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVThelpCenterController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVThelpCenterController"); }

    QListView *mainTableView() const { return m_mainTableView; }
    QLineEdit *searchBar() const { return m_searchBar; }
    // The rows shown: the matches while there is a search text, else all.
    RowListModel *rows() const { return m_rows; }
    const QList<KVTQuestion> &array() const { return m_array; }
    const QList<KVTQuestion> &filt() const { return m_filt; }
    bool isSearchActive() const;

    // The questions whose title holds text, ignoring case, in their order;
    // every question for an empty text. The text is taken literally.
    static QList<KVTQuestion> filtered(const QList<KVTQuestion> &questions, const QString &text);

    void updateSearchResults();
    void didSelectRow(int row);

protected:
    void viewDidLoad() override;

private:
    void load();
    void showRows();

    QListView *m_mainTableView = nullptr;
    QLineEdit *m_searchBar = nullptr;
    RowListModel *m_rows = nullptr;
    QList<KVTQuestion> m_array;
    QList<KVTQuestion> m_filt;
};
