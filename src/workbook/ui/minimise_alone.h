#pragma once

namespace korvel {

// A window manager minimises a window together with the window it is transient for (openbox does,
// whatever the window's hints ask), and would take the program off the screen with a tool window.
// Installed on the application once (later calls do nothing), this makes every tool window and
// dialog of the program, under X11:
// - transient for the program's window group (every window of the program) rather than for its
//   owner: it stays above the program's other windows, is stacked freely with the other tool windows,
//   and is minimised alone; its command brings it back (bringForward());
// - minimised with its main window (the window at the top of its chain of owners); restoring the
//   main window brings it back too.
void installMinimiseAlone();

}  // namespace korvel
