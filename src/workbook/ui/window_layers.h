#pragma once

class QWidget;

namespace korvel {

// Where each window of the program stands among the others under X11. It is decided once, as Qt
// shows the window and before Qt maps it, so that the window manager frames the window as it is and
// Qt keeps it (Qt writes WM_TRANSIENT_FOR and the stay-on-top state at each mapping):
// - a tool window is transient for the program's window group (every window of the program: Qt puts
//   them in one group), not for its owner: it stays above the main window, is stacked freely with the
//   other tool windows, and is minimised alone; its command brings it back (bringForward()). One the
//   user minimised alone stays so when the main window is restored;
// - a dialog or question is transient for the window that opened it and belongs to no window group:
//   it stands above that window and goes and comes back with it, and tool windows of the group do
//   not hang below it (a window manager keeps a group's transients in the layer of every other
//   member of the group). While a window of the program stays on top of the others, so does a
//   dialog, which is then above it, and a modal window (the About window too, a tool window by its
//   look) is transient for that window instead: no window of the program covers a modal window, also
//   after the user clicked another window of the program while it is up, and it keeps the window
//   manager's modal state, so that minimising any window leaves it in reach;
// - the tool windows are minimised with their main window (the window at the top of their chain of
//   owners) every time; restoring the main window brings them back too, and a question that was up
//   with them or with a window of theirs, on top.
// Installed on the application once; later calls do nothing.
void installWindowLayers();

// Keeps `window` on top of the other windows or not, at once and in place: it stays what it was to the
// window manager (QWidget::setWindowFlags() would hide it and make its native window anew, which the
// window manager then frames as a window of another kind).
void setStaysOnTop(QWidget* window, bool on);

}  // namespace korvel
