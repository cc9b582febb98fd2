/*
 * Frame accessors on widgets: each setter changes one coordinate or dimension and keeps the rest.
 * The centre helpers work in qreal halves and round back to whole pixels when moving.
 */
#include "ui/Extension.h"

#include <QWidget>
#include <cmath>

namespace Extension {

int x(const QWidget *view) { return view->geometry().x(); }
void setX(QWidget *view, int x) { view->move(x, view->y()); }
int y(const QWidget *view) { return view->geometry().y(); }
void setY(QWidget *view, int y) { view->move(view->x(), y); }
int width(const QWidget *view) { return view->width(); }
void setWidth(QWidget *view, int width) { view->resize(width, view->height()); }
int height(const QWidget *view) { return view->height(); }
void setHeight(QWidget *view, int height) { view->resize(view->width(), height); }
QSize size(const QWidget *view) { return view->size(); }
void setSize(QWidget *view, const QSize &size) { view->resize(size); }
QPoint origin(const QWidget *view) { return view->pos(); }
void setOrigin(QWidget *view, const QPoint &origin) { view->move(origin); }

// The centre is x + width / 2, kept in halves so odd sizes round-trip.
qreal centerX(const QWidget *view) { return view->x() + view->width() / 2.0; }
void setCenterX(QWidget *view, qreal centerX)
{
    // Example: centre 50.5 with width 21 gives 50.5 - 10.5 = 40; lround rounds halves away from
    // zero.
    view->move(int(std::lround(centerX - view->width() / 2.0)), view->y());
}
qreal centerY(const QWidget *view) { return view->y() + view->height() / 2.0; }
void setCenterY(QWidget *view, qreal centerY)
{
    // The same rounding as setCenterX, applied vertically.
    view->move(view->x(), int(std::lround(centerY - view->height() / 2.0)));
}

} // namespace Extension
