#pragma once

class QObject;
class QWidget;

// Application-wide event filters see every object, also those of libraries
// built without type information (the web engine's scene items).
namespace ObjectKind {
// object as a widget, or null; the one test of kind such a filter makes.
QWidget *asWidget(QObject *object);
} // namespace ObjectKind
