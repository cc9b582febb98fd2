#pragma once

#include "ui/KVTNewsTypeModel.h"

#include <QList>
#include <QString>

class Screen;

// What the home, invest, borrow and service tabs share: their bar items
// (left the member page, right the more page; no title view) and pushing
// on the tab's stack with the bottom bar hidden.
namespace TabNavigation {
// Sets the two bar items on screen; the items act through openMine and
// openMore for as long as the screen lives.
void setBarItems(Screen *screen);
void openMine(Screen *from);
void openMore(Screen *from);
// Pushes screen on from's stack, animated, hiding the bottom bar; without
// a stack the screen is dropped.
void push(Screen *from, Screen *screen);
void pushPair(Screen *from, const QString &storyboard, const QString &identifier);
// The news centre with the news types of from's page (its news header's
// more button).
void openNewsCentre(Screen *from, const QList<KVTNewsTypeModel> &types);
} // namespace TabNavigation
