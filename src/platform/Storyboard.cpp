#include "platform/Storyboard.h"

#include "platform/PlaceholderScreen.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QSet>

namespace {
QHash<QString, Storyboard::Factory> &registry()
{
    static QHash<QString, Storyboard::Factory> map;
    return map;
}

// Pair -> base name of the library that registers it.
QHash<QString, QString> &providers()
{
    static QHash<QString, QString> map;
    return map;
}

// Libraries are tried once per process, whether or not they loaded.
bool loadProviderLibrary(const QString &baseName)
{
    static QSet<QString> tried;
    if (tried.contains(baseName))
        return false;
    tried.insert(baseName);

    // Only beside the executable: no other folder decides what code runs here.
    const QString dir = QCoreApplication::applicationDirPath();
    QLibrary library(QDir(dir).filePath(baseName));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (library.load())
        return true;
    qWarning().noquote() << "storyboard: could not load" << baseName << "-" << library.errorString();
    return false;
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

void Storyboard::registerProvider(const QString &storyboard, const QString &identifier,
                                  const QString &libraryBaseName)
{
    providers().insert(keyOf(storyboard, identifier), libraryBaseName);
}

Screen *Storyboard::instantiate(const QString &storyboard, const QString &identifier)
{
    const QString key = keyOf(storyboard, identifier);
    auto it = registry().constFind(key);
    if (it == registry().constEnd() && providers().contains(key) && loadProviderLibrary(providers().value(key)))
        it = registry().constFind(key);
    if (it != registry().constEnd())
        return (*it)();
    qWarning().noquote() << "storyboard: no screen registered for" << key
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
    for (auto it = providers().constBegin(); it != providers().constEnd(); ++it) {
        if (!pairs.contains(it.key()))
            pairs << it.key();
    }
    pairs.sort();
    return pairs;
}
