/*
 * Sets the application font's family list to a fixed preference order and leaves the size as it
 * is.
 */
#include "platform/AppFont.h"

#include <QApplication>
#include <QFont>

QStringList AppFont::families()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QStringLiteral("Source Han Sans SC")};
}

void AppFont::install()
{
    QFont font = QApplication::font();
    if (font.families() == families())
        return;
    font.setFamilies(families());
    QApplication::setFont(font);
}
