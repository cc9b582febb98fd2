#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Frame accessors on every view: each setter replaces one part of the
// frame (or centre) and keeps the rest.
namespace Extension {
int x(const QWidget *view);
void setX(QWidget *view, int x);
int y(const QWidget *view);
void setY(QWidget *view, int y);
int width(const QWidget *view);
void setWidth(QWidget *view, int width);
int height(const QWidget *view);
void setHeight(QWidget *view, int height);
QSize size(const QWidget *view);
void setSize(QWidget *view, const QSize &size);
QPoint origin(const QWidget *view);
void setOrigin(QWidget *view, const QPoint &origin);
qreal centerX(const QWidget *view);
void setCenterX(QWidget *view, qreal centerX);
qreal centerY(const QWidget *view);
void setCenterY(QWidget *view, qreal centerY);
} // namespace Extension
