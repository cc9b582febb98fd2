#pragma once

class QWidget;

namespace Anim {
// Shakes the view sideways (-5, 0, 5, 0, -5, 0, 5, 0 points over 0.3 s,
// twice); a new shake replaces one still running.
void shake(QWidget *view);
} // namespace Anim
