/*
 * The help centre page: a search field over a list of questions fetched from the service when the
 * view loads. m_array keeps all that was fetched, and m_filt keeps the titles that contain the
 * search text, ignoring case. showRows and didSelectRow both use m_filt while the field holds text
 * and m_array otherwise, so a tapped row maps to the question shown. Tapping a row pushes a detail
 * page with that question.
 */
#include "content/help/KVThelpCenterController.h"

#include "content/help/KVTDetialQAController.h"
#include "content/help/KVTHelpCell.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/ListViews.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {
// Lets Storyboard::instantiate build this page from the "More" and "help" names.
Storyboard::Registration registration(QStringLiteral("More"), QStringLiteral("help"),
                                      [] { return new KVThelpCenterController; });
} // namespace

KVThelpCenterController::KVThelpCenterController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("帮助中心"));
}

void KVThelpCenterController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The search field heads the list, 44 high.
    auto *header = new QWidget(view());
    header->setObjectName(QStringLiteral("searchHeader"));
    header->setFixedHeight(44);
    header->setStyleSheet(QStringLiteral("#searchHeader { background: #c9c9ce; }"));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(8, 7, 8, 7);
    m_searchBar = new QLineEdit(header);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholderText(QStringLiteral("请输入您的问题"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setFixedHeight(30);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                              " padding: 0 8px; font-size: 14px; }"));
    headerLayout->addWidget(m_searchBar);
    layout->addWidget(header);

    m_mainTableView = ListViews::plainList(view());
    m_mainTableView->setObjectName(QStringLiteral("mainTableView"));
    layout->addWidget(m_mainTableView, 1);
    m_rows = new RowListModel(this);
    m_mainTableView->setModel(m_rows);
    // The delegate is owned by the list view, and its taps are turned into row numbers of the list
    // as shown.
    auto *cell = new KVTHelpCell(m_mainTableView);
    connect(cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectRow(index.row()); });
    // Each keystroke refilters the fetched questions locally; nothing is fetched again.
    connect(m_searchBar, &QLineEdit::textChanged, this, &KVThelpCenterController::updateSearchResults);

    // Fetches once per view load, and the list stays empty until the answer comes.
    load();
}

void KVThelpCenterController::load()
{
    FormParameters form;
    form.add(QStringLiteral("title"), QStringLiteral(""));
    QPointer<KVThelpCenterController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("helpPages")), form,
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // A missing or non-array "data" gives an empty list. The refilter then applies any
            // search text typed while loading.
            self->m_array = JsonMapper::listFromJson<KVTQuestion>(answer.value(QStringLiteral("data")).toArray());
            self->updateSearchResults();
        },
        [self](const RequestError &) {
            // On failure m_array keeps what it had, and only a toast is shown.
            if (self)
                self->makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

bool KVThelpCenterController::isSearchActive() const
{
    // False before viewDidLoad creates the field.
    return m_searchBar && !m_searchBar->text().isEmpty();
}

QList<KVTQuestion> KVThelpCenterController::filtered(const QList<KVTQuestion> &questions, const QString &text)
{
    // Empty text returns everything. Otherwise it matches substrings ignoring case, so "vip"
    // matches a title "VIP card".
    if (text.isEmpty())
        return questions;
    QList<KVTQuestion> out;
    for (const KVTQuestion &question : questions) {
        if (question.title.contains(text, Qt::CaseInsensitive))
            out.append(question);
    }
    return out;
}

void KVThelpCenterController::updateSearchResults()
{
    // Recomputed from the full list each time, so deleting characters widens the result again.
    m_filt = filtered(m_array, m_searchBar ? m_searchBar->text() : QString());
    showRows();
}

void KVThelpCenterController::showRows()
{
    m_rows->setRows(RowListModel::wrap(isSearchActive() ? m_filt : m_array));
}

void KVThelpCenterController::didSelectRow(int row)
{
    // Makes the same choice as showRows, so the index matches the row on screen: with search text,
    // row 0 is the first match, not the first question.
    const QList<KVTQuestion> &shown = isSearchActive() ? m_filt : m_array;
    // A row outside the list as shown is ignored.
    if (row < 0 || row >= shown.size())
        return;
    auto *detail = qobject_cast<KVTDetialQAController *>(
        Storyboard::instantiate(QStringLiteral("More"), QStringLiteral("DetialQAController")));
    NavigationContainer *nav = navigationController();
    // Nothing is pushed if the storyboard gives no detail page or there is no navigation
    // container.
    if (!detail || !nav)
        return;
    detail->setQuestion(shown.at(row));
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail, true);
}
