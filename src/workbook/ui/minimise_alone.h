#pragma once

namespace korvel {

// A window manager minimises a window together with the window it is transient for (openbox does,
// whatever the window's hints ask), and would take the program off the screen with a tool window.
// Installed on the application once (later calls do nothing), this makes every tool window and
// dialog of the program, under X11:
// - transient for a window group that it shares with its main window (the window at the top of its
//   chain of owners) rather than for its owner: it stays above the main window, is stacked freely with
//   the other tool windows, and is minimised alone; its command brings it back (bringForward());
// - minimised with the main window; restoring the main window brings it back too.
void installMinimiseAlone();

}  // namespace korvel
