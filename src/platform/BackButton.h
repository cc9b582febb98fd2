#pragma once

#include <functional>

class ImageButton;
class QObject;
class Screen;

// The back button of every pushed screen: the chevron images, moved 5
// points left by its image insets, popping the screen when tapped.
class BackButton
{
public:
    // Puts the button in as screen's left bar item, only when the screen
    // sits in a navigation stack of at least two screens (a stack's root
    // gets none). Answers the button, or nullptr when none was put in.
    static ImageButton *addTo(Screen *screen);
    // The same button, drawn in the same place, for a screen whose back
    // does more than pop: a tap calls onTap while receiver lives. The
    // screen puts it in place itself.
    static ImageButton *make(QObject *receiver, std::function<void()> onTap);
};
