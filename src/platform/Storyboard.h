#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>

class Screen;

// Screens by (storyboard name, identifier). Each screen registers its own
// pair; an empty identifier names the storyboard's initial screen.
class Storyboard
{
public:
    using Factory = std::function<Screen *()>;

    // where: the registering source file, shown by the screen tool's list.
    static void registerScreen(const QString &storyboard, const QString &identifier, Factory factory,
                               const std::source_location &where = std::source_location::current());
    static bool isRegistered(const QString &storyboard, const QString &identifier);
    // A new screen; a placeholder titled with the pair when none is registered.
    static Screen *instantiate(const QString &storyboard, const QString &identifier);
    static Screen *instantiateInitial(const QString &storyboard);
    // Every registered pair as "Storyboard/identifier", sorted (provided
    // pairs included).
    static QStringList registeredPairs();
    // The source file that registers pair, from its src/ folder on
    // ("src/mall/product/KVTGoodsDetailsViewController.cpp"); for a pair
    // provided by a library not loaded yet, the file naming the library.
    static QString sourceOf(const QString &pair);

    // A pair whose screen lives in a library loaded on first use (heavy
    // engines stay out of start-up). instantiate() loads the library once,
    // searched next to the executable and in the build directory; the
    // library registers the pair's factory from a static initialiser.
    // beforeLoad runs once, right before the library is loaded (what the
    // library needs in place when it loads).
    static void registerProvider(const QString &storyboard, const QString &identifier,
                                 const QString &libraryBaseName, std::function<void()> beforeLoad = {},
                                 const std::source_location &where = std::source_location::current());

    // Registers from a static initialiser: static Storyboard::Registration r("Main", "Main", [] { ... });
    struct Registration
    {
        Registration(const QString &storyboard, const QString &identifier, Factory factory,
                     const std::source_location &where = std::source_location::current())
        {
            registerScreen(storyboard, identifier, std::move(factory), where);
        }
    };

    struct ProviderRegistration
    {
        ProviderRegistration(const QString &storyboard, const QString &identifier, const QString &libraryBaseName,
                             std::function<void()> beforeLoad = {},
                             const std::source_location &where = std::source_location::current())
        {
            registerProvider(storyboard, identifier, libraryBaseName, std::move(beforeLoad), where);
        }
    };
};
