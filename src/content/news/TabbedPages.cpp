/*
 * Owns the layout of a tabbed page: a fixed-height bar, a 1-high rule and a paging area whose
 * content widget holds one page per tab, side by side. A page's x is its index times the viewport
 * width. place() sets this for one page and reparents it, layoutPages() resizes the content and
 * repositions every page already placed, and a resize filter on the viewport reruns layoutPages.
 */
#include "content/news/TabbedPages.h"

#include "platform/MainScreen.h"
#include "platform/PagingScrollArea.h"
#include "platform/SyncedTitleBar.h"

#include <QEvent>
#include <QVBoxLayout>

TabbedPages::TabbedPages(QWidget *view, const QString &barName, const QString &areaName, const QString &pagesName,
                         int barHeight)
    : QObject(view)
    , m_layout(new QVBoxLayout(view))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = new SyncedTitleBar(view);
    m_bar->setObjectName(barName);
    m_bar->setFixedHeight(barHeight);
    m_bar->setStyleSheet(QStringLiteral("#%1, #syncedTitleBarContent { background: white; }").arg(barName));
    m_layout->addWidget(m_bar);
    auto *rule = new QWidget(view);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgb(230, 230, 230);"));
    m_layout->addWidget(rule);
    m_area = new PagingScrollArea(view);
    m_area->setObjectName(areaName);
    // Not resizable, so the content keeps the width of all the pages instead of shrinking to the
    // viewport.
    m_area->setWidgetResizable(false);
    // Created without a parent; setWidget hands it to the area.
    m_pages = new QWidget;
    m_pages->setObjectName(pagesName);
    m_area->setWidget(m_pages);
    m_area->viewport()->installEventFilter(this);
    m_layout->addWidget(m_area, 1);
}

void TabbedPages::setPages(int count, PageAt pageAt)
{
    m_count = count;
    m_pageAt = std::move(pageAt);
    layoutPages();
}

void TabbedPages::place(int index, QWidget *page)
{
    const QSize size = m_area->viewport()->size();
    page->setParent(m_pages);
    // With a 375x600 viewport, page 2 goes at x 750, 375 wide and 600 high.
    page->setGeometry(index * size.width(), 0, size.width(), size.height());
    page->show();
}

void TabbedPages::layoutPages()
{
    if (!m_pages || !m_area)
        return;
    const QSize size = m_area->viewport()->size();
    // Before the first layout the viewport can be 0 wide; the screen width stands in so the pages
    // do not collapse, and 4 pages at 375 make the content 1500 wide.
    const int pageWidth = size.width() > 0 ? size.width() : MainScreen::width();
    m_pages->resize(pageWidth * m_count, size.height());
    for (int i = 0; i < m_count && m_pageAt; ++i) {
        QWidget *page = m_pageAt(i);
        if (page && page->parentWidget() == m_pages)
            page->setGeometry(i * pageWidth, 0, pageWidth, size.height());
    }
    // Keeps the selected tab's page in view after a resize.
    if (m_bar && m_bar->selectedIndex() >= 0)
        m_area->setCurrentPage(m_bar->selectedIndex());
}

bool TabbedPages::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the viewport also sends events while the area is
    // being destroyed, and the area must not be touched then.
    if (event->type() == QEvent::Resize && m_area && watched == m_area->viewport())
        layoutPages();
    return QObject::eventFilter(watched, event);
}
