#pragma once

namespace korvel {

// How every window of the program behaves on the desktop, installed on the application once (later
// calls do nothing):
// - a tool window (a window that belongs to another) takes the keyboard when it is shown, with the
//   focus on its first control, also under a window manager that would not focus it unasked;
// - when it is hidden while it has the keyboard, the keyboard goes back to the window that had it
//   before (the one that opened it), or to the nearest open window on that chain;
// - a right click on a tool bar or dock shows no menu of Qt's own (the list of tool bars): a right
//   click on a tool button belongs to that button's command.
void installWindowManners();

}  // namespace korvel
