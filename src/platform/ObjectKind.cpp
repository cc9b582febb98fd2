#include "platform/ObjectKind.h"

#include <QWidget>

// The sanitizer's type check cannot read objects of libraries built without
// type information and would stop the program, so this test is left out of it.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("vptr")))
#endif
QWidget *ObjectKind::asWidget(QObject *object)
{
    return object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
}
