#pragma once

#include <QStringList>

class QAbstractItemView;
class QWidget;

// The mall's screens in tests: what they open, replaced by placeholders,
// and the checks their pictures share.
class MallScreens
{
public:
    // The product page ("PointMarket/goodsDetails") and the web page
    // ("Home/Web") become placeholder screens, as do morePairs
    // ("Storyboard/identifier").
    static void registerProductAndWebPages(const QStringList &morePairs = {});

    // Whether header is list's header view, standing at the list's top
    // as wide as the list while the list is at its top.
    static bool headsList(QAbstractItemView *list, QWidget *header);
};
