#include "platform/AppLifetime.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <utility>

namespace {
QList<QPointer<QObject>> &adopted()
{
    static QList<QPointer<QObject>> objects;
    return objects;
}

void deleteAdopted()
{
    const QList<QPointer<QObject>> objects = std::exchange(adopted(), {});
    for (auto it = objects.crbegin(); it != objects.crend(); ++it)
        delete it->data();
}
} // namespace

void AppLifetime::adopt(QObject *object)
{
    if (!object)
        return;
    object->setParent(QCoreApplication::instance());
    // Post routines are run once per application object, so the first
    // object after each run registers again.
    if (adopted().isEmpty())
        qAddPostRoutine(deleteAdopted);
    adopted().append(object);
}
