#pragma once

#include <QString>
#include <functional>

class Screen;

// How every screen opens a web page or a picture link: the page pushed on
// the opener's stack, animated, with the bottom bar hidden.
class LinkOpener
{
public:
    // What a tapped picture link opens: its product first (the rule of most
    // carousels), or always its link (a carousel of links only).
    enum class PictureLinkRule { ProductFirst, AlwaysLink };

    // Opens what a tapped picture link advertises: with ProductFirst the
    // product tProductId when it is not empty (missing and null read as
    // empty), otherwise - and always with AlwaysLink - the web page
    // ("Home"/"Web") at linkUrl with title as its title; a null title sets
    // no title. Only http and https links open a web page: for any other
    // link, the empty one included, nothing happens. True when a page was
    // pushed.
    static bool openPictureLink(Screen *from, const QString &tProductId, const QString &linkUrl,
                                const QString &title = QString(),
                                PictureLinkRule rule = PictureLinkRule::ProductFirst);

    // The web page at url with title (null: none), when url is http or https.
    static bool openWebPage(Screen *from, const QString &url, const QString &title = QString());

    // The product page lives above this layer; the app fills this. Pushes
    // the product page for productId on from's stack.
    static std::function<void(Screen *from, const QString &productId)> productOpener;
};
