#pragma once

#include "platform/SyncedTitleButton.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class PagingScrollArea;

// A horizontal bar of tab buttons kept in step with a PagingScrollArea of
// pages, button i belonging to page i:
// - a tap on button i selects it, slides the pages to page i and scrolls
//   the bar so the button stands in its middle (as far as the bar goes);
// - while the pages scroll, the buttons of the two pages in view get
//   adjust() with their share of the view;
// - when a member's drag, wheel turn or key comes to rest on a page, that
//   page's button is selected as if tapped.
// Selecting emits pageSelected() before the pages turn, so the owner can
// put the page's content in place first (lazily, on first selection).
//
// Usage:
//   bar->setButtons({new MyTab, new MyTab});   // SyncedTitleButton subclasses
//   bar->setPages(pagingArea);                  // one page per button
//   connect(bar, &SyncedTitleBar::pageSelected, owner, &Owner::placePage);
//   bar->select(0);
// Widgets inside the pages (a list's viewport) that should turn pages with
// sideways drags go to PagingScrollArea::addGestureSource().
class SyncedTitleBar : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMargin = 10;
    static constexpr int kButtonWidth = 80;

    // Where a horizontal scroll offset stands: on page `index`, `fraction`
    // of the way to the next one. A negative offset counts as page 0 at
    // fraction 0.
    struct Progress
    {
        int index = 0;
        double fraction = 0;
        bool operator==(const Progress &) const = default;
    };
    static Progress progressAt(double offset, double pageWidth);
    // The bar offset that centres a button whose centre is at buttonCentre,
    // clamped to [0, max(0, contentWidth - barWidth)].
    static int centredOffset(double buttonCentre, int barWidth, int contentWidth);
    // The bar's content width for count buttons: a margin on each side.
    static int contentWidthFor(int count) { return 2 * kMargin + kButtonWidth * count; }

    explicit SyncedTitleBar(QWidget *parent = nullptr);

    // Takes the buttons (owned by the bar from now on), laid out left to
    // right from the margin, kButtonWidth each, the bar's height high.
    // Nothing is selected until select() runs.
    void setButtons(const QList<SyncedTitleButton *> &buttons);
    const QList<SyncedTitleButton *> &buttons() const { return m_buttons; }
    int contentWidth() const { return m_places.isEmpty() ? contentWidthFor(int(m_buttons.size())) : m_placesWidth; }
    // Places the buttons at their own x and width (one pair each) in a
    // content of the given width instead of the even row; none goes back.
    void setButtonPlaces(const QList<QPair<int, int>> &xAndWidth, int contentWidth);

    // The pages the bar follows and turns (not owned).
    void setPages(PagingScrollArea *pages);
    PagingScrollArea *pages() const { return m_pages; }

    SyncedTitleButton *selectedButton() const { return m_selected; }
    int selectedIndex() const;
    // As a tap on button index; an index outside the buttons does nothing.
    void select(int index);
    // Runs adjust() on the buttons for a pages offset (what scrolling does).
    void followOffset(double offset);

Q_SIGNALS:
    void pageSelected(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void layoutButtons();

    QWidget *m_content;
    QList<SyncedTitleButton *> m_buttons;
    QList<QPair<int, int>> m_places;
    int m_placesWidth = 0;
    QPointer<SyncedTitleButton> m_selected;
    QPointer<PagingScrollArea> m_pages;
};
