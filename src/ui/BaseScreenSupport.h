#pragma once

#include <QPointer>

class Screen;
class ProgressOverlay;
class QWidget;

// What both base screens share: bar look, back button and overlay.
namespace BaseScreenSupport {
// Title 18 points in 232323, background "navBack", no hairline.
void applyBarLook(Screen *screen);
// The back button, only from the second screen of a stack on.
void addNavLeftItem(Screen *screen);
void showProgressOverlay(QPointer<ProgressOverlay> &overlay, QWidget *view);
void hideProgressOverlay(QPointer<ProgressOverlay> &overlay);
} // namespace BaseScreenSupport
