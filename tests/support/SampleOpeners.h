#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

class FormParameters;
class Screen;

// What a screen's opener would hand it, per storyboard pair, so that the
// screen tool (kvt-screens) and the screenshot test render every registered
// screen with content instead of an empty page.
//
// Register a screen's opener in a file of its own under
// tests/support/openers/, mirroring the screen's folder in src/
// (tests/support/openers/mall/product/GoodsDetailsOpeners.cpp), from a
// static initialiser:
//
//     namespace {
//     const bool registered = SampleOpeners::add("PointMarket/goodsDetails", [](Screen *screen) {
//         KVTProductModel product;
//         product.setProductid(QStringLiteral("1001"));
//         static_cast<KVTGoodsDetailsViewController *>(screen)->setProductModel(product);
//     });
//     }
//
// The opener runs on the freshly made screen before it is shown, exactly
// where the app's opener sets its properties. Data that only the service
// has (an order, an exchange answer) is fetched with post(), which waits for
// the answer of the service the tool runs against (the sample service).
//
// A screen that is not shown in a navigation stack of its own (a notice
// laid over another page) registers a stage instead: addStage() decides what
// the window shows and what happens once it is on screen.
class SampleOpeners
{
public:
    using Opener = std::function<void(Screen *screen)>;

    struct Stage
    {
        // The screen made from the pair; the opener may fill it, or delete
        // it when the window shows something else.
        Screen *screen = nullptr;
        // What becomes the window's root; left empty, the screen inside a
        // new navigation container (containers stand on their own).
        Screen *root = nullptr;
        // Runs once the window is shown with root (present, lay over, tap).
        std::function<void()> whenShown;
    };
    using Stager = std::function<void(Stage &stage)>;

    // Registers the opener of pair ("Storyboard/identifier"; "Storyboard/"
    // for the initial screen). A later registration of the same pair wins.
    // Returns true, so it can initialise a static.
    static bool add(const QString &pair, Opener opener);
    static bool addStage(const QString &pair, Stager stager);

    static bool contains(const QString &pair);
    // Pairs that have an opener, sorted.
    static QStringList pairs();

    // Prepares stage.screen for pair: runs the pair's opener or stager, if
    // any; fills stage.root when the opener left it empty. pushed puts the
    // screen on a stack over a blank first screen, as the app pushes it
    // (with its back button); otherwise it is the stack's only screen.
    static void open(const QString &pair, Stage &stage, bool pushed = false);

    // For openers: posts form to path of the configured service (the
    // sample service) and waits for the answer, at most timeoutMs. The
    // answer's "data" object, or an empty object on any failure.
    static QJsonObject post(const QString &path, const FormParameters &form, int timeoutMs = 5000);
    // The same for answers whose "data" is a list: the first element.
    static QJsonObject postFirst(const QString &path, const FormParameters &form, int timeoutMs = 5000);
    // The whole answer envelope.
    static QJsonObject postEnvelope(const QString &path, const FormParameters &form, int timeoutMs = 5000);

    // What the openers' posts got no good answer for since the last
    // clearRefusals(), one "path: message" each (a refusal's message, or
    // the failure): such an opener hands its screen nothing to show.
    static QStringList refusals();
    static void clearRefusals();
};
