#pragma once

#include <QSize>
#include <QString>

// The phone screen the app is laid out for, in points (one point is one
// pixel here). Default 375 x 667; KVT_SCREEN_SIZE=WxH or setSize() changes it.
class MainScreen
{
public:
    // Each side of a size given as text: the narrowest phone the screens
    // are laid out for, up to what a window can sensibly be.
    static constexpr int kSmallestSide = 320;
    static constexpr int kLargestSide = 4096;

    static QSize size();
    static void setSize(const QSize &size);
    // "WxH": ASCII digits, a lower-case x, each side from kSmallestSide to
    // kLargestSide; an invalid size otherwise.
    static QSize fromText(const QString &text);
    // The size KVT_SCREEN_SIZE=text gives: fromText(text) when that is
    // valid, otherwise 375 x 667, said once on standard error unless text
    // is empty (unset).
    static QSize fromSetting(const QString &text);
    static int width() { return size().width(); }
    static int height() { return size().height(); }
};
