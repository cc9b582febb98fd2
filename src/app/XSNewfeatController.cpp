/*
 * Builds the first-launch guide as one wide content widget inside a paging scroll area, with
 * kPageCount screen-sized XSNewfeatView pages side by side and a guide line image laid over them.
 * viewDidLoad must run first: pages() reads the pages back from the content widget's direct
 * children and returns an empty list before then.
 */
#include "app/XSNewfeatController.h"

#include "app/XSNewfeatView.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NamedImageView.h"
#include "platform/PagingScrollArea.h"

#include <QVBoxLayout>

XSNewfeatController::XSNewfeatController(QObject *parent)
    : Screen(parent)
{
}

void XSNewfeatController::viewDidLoad()
{
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_collection = new PagingScrollArea(view());
    m_collection->setObjectName(QStringLiteral("collectionView"));
    layout->addWidget(m_collection);

    const QSize item = MainScreen::size();
    auto *content = new QWidget;
    // The content is kPageCount screens wide, so a 320-wide screen with three pages gives a
    // 960-wide content widget.
    content->resize(item.width() * kPageCount, item.height());
    for (int i = 0; i < kPageCount; ++i) {
        auto *page = new XSNewfeatView(content);
        page->setGeometry(QRect(QPoint(i * item.width(), 0), item));
        page->setIndexPath(i, kPageCount);
    }
    // The line runs across the pages and scrolls with them.
    auto *line = new NamedImageView(content);
    line->setObjectName(QStringLiteral("guideLine"));
    line->setImageName(QStringLiteral("guideLine"));
    // Starts 20 points left of the first page and takes its image's own size.
    line->setGeometry(QRect(QPoint(-20, 0), NamedImage::pointSize(QStringLiteral("guideLine"))));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Raised so it draws above the pages, which were created before it.
    line->raise();
    m_collection->setWidget(content);
}

QList<XSNewfeatView *> XSNewfeatController::pages() const
{
    // Only XSNewfeatView children count, so the guide line is left out.
    return m_collection && m_collection->widget()
               ? m_collection->widget()->findChildren<XSNewfeatView *>(QString(), Qt::FindDirectChildrenOnly)
               : QList<XSNewfeatView *>{};
}
