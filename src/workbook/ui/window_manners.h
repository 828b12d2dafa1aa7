#pragma once

class QWidget;

namespace korvel {

// How every window of the program behaves on the desktop, installed on the application once (later
// calls do nothing):
// - a tool window (a window that belongs to another, dialogs and messages included) takes the
//   keyboard when it is shown, with the focus on its first control, also under a window manager that
//   would not focus it unasked;
// - when it is hidden while it has the keyboard, or while the program is giving it the keyboard, the
//   keyboard goes back to the window it was opened from (the one the user was in, or the one the
//   program was giving the keyboard to), or to the nearest open window on that chain;
// - a window asked for while a modal window is up gets the keyboard when that window closes;
// - a window the program shows comes onto the screen, also one the user had minimised before it was
//   hidden;
// - a minimise and a restore leave the keyboard to the window manager: the window the user brought
//   back keeps it, not a tool window coming back with it; a window being minimised hands it to no
//   other, and no window that is minimised, or goes with one that is, is asked for it;
// - only the program's last request for the keyboard counts: one overtaken by a later window's is
//   dropped;
// - a right click on a tool bar or dock shows no menu of Qt's own (the list of tool bars): a right
//   click on a tool button belongs to that button's command.
void installWindowManners();

// Shows `window` (when hidden or minimised), raises it and gives it the keyboard as the program's latest request:
// a hand-back still on its way, from a question or dialog that has just closed, is dropped.
void bringForward(QWidget* window);

// Brings `window` forward (as bringForward()) when it is hidden or minimised; one on the screen is left
// as it is.
void showOnScreen(QWidget* window);

// The window the user works in: the one the program is giving the keyboard to, when it asked after
// the user's last key or click, else the active window. A dialog shown now belongs to it.
QWidget* keyboardWindow();

}  // namespace korvel
