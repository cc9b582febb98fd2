/*
 * Keeps a scrollable row of title buttons in step with a paging scroll area. The pages' scroll
 * value runs through followOffset and progressAt into each button's adjust(). A tap or the pages'
 * pageSettled both go to select(), which marks the button, emits pageSelected, slides the pages
 * and centres the button in the bar. layoutButtons places the buttons from setButtonPlaces or in
 * an even row and sizes the content; it runs on construction, new buttons, new places and resize.
 */
#include "platform/SyncedTitleBar.h"

#include "platform/PagingScrollArea.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

// Example: offset 540 with page width 360 gives v = 1.5, so page 1 at fraction 0.5. A page width
// of zero or less yields page 0 rather than dividing by it.
SyncedTitleBar::Progress SyncedTitleBar::progressAt(double offset, double pageWidth)
{
    if (pageWidth <= 0)
        return {};
    // Pulled past the first page is still the first page, fully in view.
    const double v = offset / pageWidth;
    if (v <= 0)
        return {};
    const int index = int(std::floor(v));
    return {index, v - index};
}

// Example: a centre at 250 in a 200-wide bar with 420 of content gives 150, within the maximum of
// 220; a centre at 40 gives -60, clamped to 0.
int SyncedTitleBar::centredOffset(double buttonCentre, int barWidth, int contentWidth)
{
    const int maxOffset = qMax(0, contentWidth - barWidth);
    const double offset = buttonCentre - barWidth / 2.0;
    return qBound(0, int(std::lround(offset)), maxOffset);
}

SyncedTitleBar::SyncedTitleBar(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("syncedTitleBar"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content->setObjectName(QStringLiteral("syncedTitleBarContent"));
    setWidget(m_content);
    layoutButtons();
}

void SyncedTitleBar::setButtons(const QList<SyncedTitleButton *> &buttons)
{
    // Buttons from an earlier call are deleted and the selection is cleared, so the old QPointer
    // cannot point at them.
    qDeleteAll(m_buttons);
    m_buttons = buttons;
    m_selected = nullptr;
    for (int i = 0; i < m_buttons.size(); ++i) {
        SyncedTitleButton *button = m_buttons.at(i);
        button->setParent(m_content);
        button->show();
        // The index is looked up when the tap comes, not fixed when the connection is made.
        connect(button, &QAbstractButton::clicked, this, [this, button] { select(int(m_buttons.indexOf(button))); });
    }
    layoutButtons();
}

void SyncedTitleBar::setPages(PagingScrollArea *pages)
{
    // A replaced area and its scroll bar must stop driving this bar.
    if (m_pages) {
        disconnect(m_pages, nullptr, this, nullptr);
        disconnect(m_pages->horizontalScrollBar(), nullptr, this, nullptr);
    }
    m_pages = pages;
    if (!pages)
        return;
    connect(pages->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { followOffset(value); });
    connect(pages, &PagingScrollArea::pageSettled, this, &SyncedTitleBar::select);
}

int SyncedTitleBar::selectedIndex() const
{
    return m_selected ? int(m_buttons.indexOf(m_selected.data())) : -1;
}

void SyncedTitleBar::select(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    if (m_selected)
        m_selected->setSelected(false);
    SyncedTitleButton *button = m_buttons.at(index);
    button->setSelected(true);
    m_selected = button;
    // Emitted before slideToPage so the page's content is in place when the pages turn.
    Q_EMIT pageSelected(index);

    if (m_pages)
        m_pages->slideToPage(index);
    const double centre = button->x() + button->width() / 2.0;
    horizontalScrollBar()->setValue(centredOffset(centre, viewport()->width(), contentWidth()));
}

void SyncedTitleBar::followOffset(double offset)
{
    if (!m_pages)
        return;
    const Progress p = progressAt(offset, m_pages->viewport()->width());
    // With more pages than buttons, an offset past the last button adjusts nothing.
    if (p.index >= m_buttons.size())
        return;
    // Scroll steps can skip the exact page edges: every title away from the
    // two in view goes back to its idle look.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i == p.index)
            m_buttons.at(i)->adjust(1 - p.fraction);
        else if (i == p.index + 1)
            m_buttons.at(i)->adjust(p.fraction);
        else
            m_buttons.at(i)->adjust(0);
    }
}

void SyncedTitleBar::layoutButtons()
{
    const int h = viewport()->height();
    for (int i = 0; i < m_buttons.size(); ++i) {
        // The first m_places.size() buttons take their given places; any further button falls back
        // to the even row, button 2 at x = 10 + 80 * 2 = 170.
        if (i < m_places.size())
            m_buttons.at(i)->setGeometry(m_places.at(i).first, 0, m_places.at(i).second, h);
        else
            m_buttons.at(i)->setGeometry(kMargin + kButtonWidth * i, 0, kButtonWidth, h);
    }
    // The content is sized from contentWidth(): three buttons in the even row give 2 * 10 + 3 * 80
    // = 260.
    m_content->resize(contentWidth(), h);
}

void SyncedTitleBar::setButtonPlaces(const QList<QPair<int, int>> &xAndWidth, int contentWidth)
{
    m_places = xAndWidth;
    m_placesWidth = contentWidth;
    layoutButtons();
}

void SyncedTitleBar::resizeEvent(QResizeEvent *event)
{
    // The base goes first so the viewport has its new height before the buttons take it.
    QScrollArea::resizeEvent(event);
    layoutButtons();
}

bool SyncedTitleBar::viewportEvent(QEvent *event)
{
    // The bar only scrolls sideways: any wheel turn moves it that way.
    if (event->type() == QEvent::Wheel) {
        auto *e = static_cast<QWheelEvent *>(event);
        const QPoint d = e->angleDelta();
        // The larger axis wins, halved: a notch of 120 down (y = -120) raises the value by 60 and
        // moves the row left. The scroll bar clamps the value to its range.
        const int delta = qAbs(d.x()) > qAbs(d.y()) ? d.x() : d.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta / 2);
        return true;
    }
    return QScrollArea::viewportEvent(event);
}
