#pragma once

class QWidget;

namespace korvel {

// Moves a tool window to the middle of the window that owns it (its parent's window); nothing
// without one.
void centreOnOwner(QWidget* window);

}  // namespace korvel
