#pragma once

namespace korvel {

// One rule for the keys of all windows: a key that the active window holds as a shortcut of its own
// is that window's, also where its owner holds the same key.
//
// A tool window keeps its owner's window shortcuts live while it is active, so that the main
// window's F1, F3 and the rest work from its tool windows as well. Where the tool window has an
// action of its own on the same key (Esc to close it, the viewer's F3, the preview's F1 ...), both
// claim the key and neither would run. The rule settles such a tie for the active window's own
// action; a key that only the owner holds still reaches the owner, except Esc: it closes the window
// it is pressed in, never the owner behind. In such a window the window's own key commands also come
// before its controls (an editor that keeps Esc for itself).
//
// Installs the rule on the application once; later calls do nothing.
void installActiveWindowKeys();

}  // namespace korvel
