#pragma once

#include <QSize>
#include <QString>

// The phone screen the app is laid out for, in points (one point is one
// pixel here). Default 375 x 667; KVT_SCREEN_SIZE=WxH or setSize() changes it.
class MainScreen
{
public:
    static QSize size();
    static void setSize(const QSize &size);
    // "WxH" with three or four digits each; an invalid size otherwise.
    static QSize fromText(const QString &text);
    static int width() { return size().width(); }
    static int height() { return size().height(); }
};
