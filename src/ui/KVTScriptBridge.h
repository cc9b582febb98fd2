#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class Screen;

// The native side of the "js2ios" messages a web page sends: which pages
// may send them, how a message reads and what it opens. Kept free of the
// web engine so it can be driven without one.
//
// A message is "<code>,<argument>[,ignored...]"; without a comma the whole
// text is the code and the argument is a single blank.
//   "1,<id>"  pushes the product detail for that product id
//   "2"       pushes the invitation page, or presents the login screen
//             when nobody is logged in
// Anything else does nothing.
class KVTScriptBridge : public QObject
{
    Q_OBJECT
public:
    // What one message led to.
    enum class Outcome {
        Ignored,        // unknown code, empty product id, oversized, or nowhere to show it
        RefusedOrigin,  // the sending page's origin is not allowed
        OpenedProduct,
        OpenedInvite,
        PresentedLogin,
    };
    Q_ENUM(Outcome)

    struct Message
    {
        QString code;
        QString argument;
    };

    // Longer messages are dropped unread: no valid message comes near it.
    static constexpr qsizetype kMaxMessageLength = 1024;

    // The screen pushes and presents on behalf of the page; not owned.
    explicit KVTScriptBridge(Screen *screen, QObject *parent = nullptr);

    // One message from the page currently showing pageUrl. A refused
    // origin is logged once per document, not for every message: a page
    // may change its address as often as it likes without loading anew.
    Outcome handleMessage(const QString &text, const QUrl &pageUrl);

    // A new document has replaced the old one in the web view (told once
    // per document that loads, before its first message): its first
    // refused message is logged again.
    void documentStarted();

    static Message parse(const QString &text);

    // Only pages of these origins (scheme, host and port) may send
    // messages: the settings' "web/bridgeOrigins", blank-separated, and the
    // origin of the service base itself.
    static QStringList allowedOrigins();
    static bool isAllowedOrigin(const QUrl &pageUrl);

    // What a message opens lives above this layer; the app fills these
    // (the product page: LinkOpener::productOpener).
    // Presents the login screen (fromMall) in a new stack over from.
    static std::function<void(Screen *from)> loginPresenter;

private:
    Outcome openProduct(const QString &productId);
    Outcome openInvite();

    QPointer<Screen> m_screen;
    // Whether the current document's refusal was logged.
    bool m_refusalLogged = false;
};
