#pragma once

namespace korvel {

// A window manager minimises a window together with the window it is transient for (openbox does,
// whatever the window's hints ask), and would take the program off the screen with a tool window.
// Installed on the application once (later calls do nothing), this makes, under X11:
// - every tool window transient for the program's window group (every window of the program)
//   rather than for its owner: it stays above the program's other windows, is stacked freely with
//   the other tool windows, and is minimised alone; its command brings it back (bringForward()).
//   One the user minimised alone stays so when the main window is restored;
// - dialogs and questions transient for the window that opened them: they stand above it, even
//   above a window that stays on top, and come back with it;
// - the tool windows minimised with their main window (the window at the top of their chain of
//   owners); restoring the main window brings them back too, and a question that was up with them.
void installMinimiseAlone();

}  // namespace korvel
