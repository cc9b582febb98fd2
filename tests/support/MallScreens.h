#pragma once

#include <QStringList>

class GuiFixture;
class QAbstractItemView;
class QWidget;
class Screen;

// The mall's screens in tests: what they open, replaced by placeholders,
// how they are opened, and the checks their pictures share.
class MallScreens
{
public:
    // The product page ("PointMarket/goodsDetails") and the web page
    // ("Home/Web") become placeholder screens, as do morePairs
    // ("Storyboard/identifier").
    static void registerProductAndWebPages(const QStringList &morePairs = {});

    // The storyboard's screen, pushed on the top screen's stack with the
    // bottom bar hidden, as the mall's openers do (animated as the account
    // page's rows open theirs, or at once).
    static Screen *push(const GuiFixture &f, const QString &storyboard, const QString &identifier,
                        bool animated = false);
    template <class T>
    static T *push(const GuiFixture &f, const QString &storyboard, const QString &identifier, bool animated = false)
    {
        return qobject_cast<T *>(push(f, storyboard, identifier, animated));
    }

    // Whether no desktop scroll bar shows anywhere in window.
    static bool showsNoScrollBar(QWidget *window);
    // Whether header is list's header view, standing at the list's top
    // as wide as the list while the list is at its top.
    static bool headsList(QAbstractItemView *list, QWidget *header);
};
