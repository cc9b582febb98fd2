#include "ui/ScrollPage.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The page fills its screen, so its hint is what it holds: the default
// hint of a scroll area measures the default font, whose face would
// otherwise be loaded for nothing before the first frame.
class PageScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return content.expandedTo(QSize(0, 0)) + QSize(frame, frame);
    }
};
} // namespace

namespace ScrollPage {

Page make(const QString &scrollName, const QColor &background)
{
    Page page;
    page.root = new QWidget;
    auto *rootLayout = new QVBoxLayout(page.root);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    page.scroll = new PageScrollArea(page.root);
    page.scroll->setObjectName(scrollName);
    page.scroll->setFrameShape(QFrame::NoFrame);
    page.scroll->setWidgetResizable(true);
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.palette = page.scroll->palette();
    page.palette.setColor(QPalette::Window, background);
    page.scroll->setPalette(page.palette);
    page.scroll->viewport()->setAutoFillBackground(true);
    page.scroll->viewport()->setPalette(page.palette);
    rootLayout->addWidget(page.scroll);

    page.content = new QWidget;
    page.content->setAutoFillBackground(true);
    page.content->setPalette(page.palette);
    page.layout = new QVBoxLayout(page.content);
    page.layout->setContentsMargins(0, 0, 0, 0);
    page.layout->setSpacing(0);
    return page;
}

} // namespace ScrollPage
