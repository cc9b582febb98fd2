/*
 * Builds the app's standard list view with the settings every screen shares.
 */
#include "ui/ListViews.h"

#include <QListView>

namespace ListViews {

QListView *plainList(QWidget *parent, const QColor &background)
{
    auto *list = new QListView(parent);
    list->setObjectName(QStringLiteral("tableView"));
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setUniformItemSizes(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // QColor::name gives #RRGGBB, so any transparency in background is dropped.
    list->setStyleSheet(QStringLiteral("QListView { background: %1; }").arg(background.name()));
    return list;
}

} // namespace ListViews
