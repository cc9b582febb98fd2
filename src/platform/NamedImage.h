#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Images the code names ("navBack", "login@2_11", ...), kept as resources.
// A name without a file gives an empty image, logged once.
class NamedImage
{
public:
    static QPixmap pixmap(const QString &name);
    static QIcon icon(const QString &name);
    static bool exists(const QString &name);
    // The image's size in points, without drawing it.
    static QSize pointSize(const QString &name);
};
