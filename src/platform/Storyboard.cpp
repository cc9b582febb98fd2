/*
 * Keeps process-wide tables keyed by "storyboard/identifier": factories, libraries that provide
 * pairs on demand, and the source file behind each pair. instantiate looks up the factory, loads
 * the providing library at most once when none is registered yet, and falls back to a placeholder
 * screen.
 */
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
    // Built on first use, so static initialisers in any file can register before main runs.
    static QHash<QString, Storyboard::Factory> map;
    return map;
}

// Pair -> the library that registers it.
struct Provider
{
    QString libraryBaseName;
    std::function<void()> beforeLoad;
};
QHash<QString, Provider> &providers()
{
    static QHash<QString, Provider> map;
    return map;
}

// Libraries are tried once per process, whether or not they loaded.
bool loadProviderLibrary(const Provider &provider)
{
    // Keyed by base name, so pairs sharing a library load it once, and beforeLoad runs at most
    // once per library even when loading fails.
    static QSet<QString> tried;
    const QString &baseName = provider.libraryBaseName;
    if (tried.contains(baseName))
        return false;
    tried.insert(baseName);
    if (provider.beforeLoad)
        provider.beforeLoad();

    // Only beside the executable: no other folder decides what code runs here.
    const QString dir = QCoreApplication::applicationDirPath();
    // QLibrary adds the platform's prefix and suffix to the base name; the hint keeps the library,
    // which the registered factories' code lives in, from being unloaded.
    QLibrary library(QDir(dir).filePath(baseName));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (library.load())
        return true;
    qWarning().noquote() << "storyboard: could not load" << baseName << "-" << library.errorString();
    return false;
}

QString keyOf(const QString &storyboard, const QString &identifier)
{
    // An empty identifier gives "Main/", the key of the initial screen.
    return storyboard + QLatin1Char('/') + identifier;
}

// Pair -> registering source file; a screen's own file wins over its provider's.
QHash<QString, QString> &sources()
{
    static QHash<QString, QString> map;
    return map;
}

QString sourcePath(const std::source_location &where)
{
    const QString path = QString::fromUtf8(where.file_name());
    const qsizetype src = path.lastIndexOf(QLatin1String("/src/"));
    // The last "/src/" wins: "/build/app/src/ui/Home.cpp" gives "src/ui/Home.cpp"; a path without
    // it stays whole.
    return src >= 0 ? path.mid(src + 1) : path;
}
} // namespace

void Storyboard::registerScreen(const QString &storyboard, const QString &identifier, Factory factory,
                                const std::source_location &where)
{
    // Registering the same pair again replaces both its factory and its source.
    registry().insert(keyOf(storyboard, identifier), std::move(factory));
    sources().insert(keyOf(storyboard, identifier), sourcePath(where));
}

QString Storyboard::sourceOf(const QString &pair)
{
    return sources().value(pair);
}

bool Storyboard::isRegistered(const QString &storyboard, const QString &identifier)
{
    return registry().contains(keyOf(storyboard, identifier));
}

void Storyboard::registerProvider(const QString &storyboard, const QString &identifier,
                                  const QString &libraryBaseName, std::function<void()> beforeLoad,
                                  const std::source_location &where)
{
    const QString key = keyOf(storyboard, identifier);
    providers().insert(key, Provider{libraryBaseName, std::move(beforeLoad)});
    // Only when unset, so a screen's own registration keeps its file whether it comes earlier or
    // later.
    if (!sources().contains(key))
        sources().insert(key, sourcePath(where));
}

Screen *Storyboard::instantiate(const QString &storyboard, const QString &identifier)
{
    const QString key = keyOf(storyboard, identifier);
    auto it = registry().constFind(key);
    // Looked up again because the library's static initialisers register the factory while it
    // loads; a second try for a library already tried returns false and ends at the placeholder.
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
    // Adds the pairs whose library has not loaded yet, skipping those already registered.
    for (auto it = providers().constBegin(); it != providers().constEnd(); ++it) {
        if (!pairs.contains(it.key()))
            pairs << it.key();
    }
    pairs.sort();
    return pairs;
}
