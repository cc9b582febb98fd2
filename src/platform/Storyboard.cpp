#include "platform/Storyboard.h"

#include "platform/PlaceholderScreen.h"

#include <QDebug>
#include <QHash>

namespace {
QHash<QString, Storyboard::Factory> &registry()
{
    static QHash<QString, Storyboard::Factory> map;
    return map;
}

QString keyOf(const QString &storyboard, const QString &identifier)
{
    return storyboard + QLatin1Char('/') + identifier;
}
} // namespace

void Storyboard::registerScreen(const QString &storyboard, const QString &identifier, Factory factory)
{
    registry().insert(keyOf(storyboard, identifier), std::move(factory));
}

bool Storyboard::isRegistered(const QString &storyboard, const QString &identifier)
{
    return registry().contains(keyOf(storyboard, identifier));
}

Screen *Storyboard::instantiate(const QString &storyboard, const QString &identifier)
{
    const auto it = registry().constFind(keyOf(storyboard, identifier));
    if (it != registry().constEnd())
        return (*it)();
    qWarning().noquote() << "storyboard: no screen registered for" << keyOf(storyboard, identifier)
                         << "- showing a placeholder";
    return new PlaceholderScreen(storyboard, identifier);
}

Screen *Storyboard::instantiateInitial(const QString &storyboard)
{
    return instantiate(storyboard, QString());
}

QStringList Storyboard::registeredPairs()
{
    QStringList pairs = registry().keys();
    pairs.sort();
    return pairs;
}
