#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class PagingScrollArea;
class QVBoxLayout;
class SyncedTitleBar;

// The layout of the news centre and the message page: a white title bar of
// tab buttons, a rule, and below them the sideways pages, one per tab. The
// pages are laid out again (each one area wide) whenever the area changes
// size, and the selected tab's page stays in view.
class TabbedPages : public QObject
{
    Q_OBJECT
public:
    // The page view at index, or null while it is not placed.
    using PageAt = std::function<QWidget *(int index)>;

    // Builds the page into view's new layout; the names are the object
    // names of the title bar, the pages' area and the pages' content.
    TabbedPages(QWidget *view, const QString &barName, const QString &areaName, const QString &pagesName,
                int barHeight);

    SyncedTitleBar *titleBar() const { return m_bar; }
    PagingScrollArea *area() const { return m_area; }
    QWidget *pages() const { return m_pages; }
    QVBoxLayout *layout() const { return m_layout; }

    void setPages(int count, PageAt pageAt);
    // Puts page at its place among the pages (it becomes their child).
    void place(int index, QWidget *page);
    void layoutPages();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<SyncedTitleBar> m_bar;
    QPointer<PagingScrollArea> m_area;
    QPointer<QWidget> m_pages;
    QVBoxLayout *m_layout = nullptr;
    int m_count = 0;
    PageAt m_pageAt;
};
