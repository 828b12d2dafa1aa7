#pragma once

class QWidget;

namespace korvel {

// Lets the user minimise `window`, a tool window kept above the window that owns it, by itself. It
// offers a minimise button, and under X11 it is transient for a window group that it shares with its
// owner alone, not for the owner: a window manager minimises a transient together with the windows it
// belongs to (openbox does), and would take the owner off the screen with it. It still stays above
// its owner, and is stacked freely with the owner's other tool windows. When the owner is minimised,
// the window is minimised with it; restoring the owner brings both back.
// Call it before the window is first shown.
void minimiseAlone(QWidget* window);

}  // namespace korvel
