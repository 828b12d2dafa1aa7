#pragma once

#include <QRect>
#include <QtCore/qnamespace.h>

#include <functional>

class QWidget;

namespace korvel {

// Window placement. Rectangles are of the frame (title bar and borders included), as the windows'
// descriptions give them; a frame that the window manager has not drawn yet is taken as large as
// the owner's. A window is placed before the window manager maps it, in its show event at the
// latest: one mapped without a place gets one from the window manager, which may then override a
// placement that comes while it frames the window.

// The large windows of the main window (web preview, image picker, table merge, file manager, the
// rule windows, notes ...): kept above the main window, which owns them, while the user works in the
// grid, and maximised like a main window. They offer no minimise button, except the web preview;
// a window manager that offers one anyway minimises them alone (window_layers.h).
inline constexpr Qt::WindowFlags kOwnedLargeWindow = Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// The work area (the screen without panels) that holds `point`, else that of `window`'s screen.
QRect workAreaAt(const QWidget* window, const QPoint& point);
// The work area of the screen that shows `window`.
QRect workArea(const QWidget* window);

// Makes `window` as wide as its whole caption needs in the title bar (the caption in bold type, the
// window's icon and buttons and the room around them), where the work area allows; the user may make it
// narrower again.
void widenForCaption(QWidget* window);
// Every window of the program with a title bar is widened for its caption at each showing, before it
// is placed, unless it keeps its own width. Installed on the application once; later calls do nothing.
void installWholeCaptions();
// `window` keeps the width it is given (its description fixes it), whatever its caption needs.
void keepOwnWidth(QWidget* window);

// The frame of `window`: before the window manager has drawn it, the inside with the owner's margins.
QRect expectedFrame(const QWidget* window);

// `frame` moved inside `area`; a frame larger than the area is cut to it first.
QRect frameInside(QRect frame, const QRect& area);

// Gives `window` the frame `frame`, moved inside the work area first, so that its title bar is
// never above the top of the screen. A frame the window manager draws or changes soon after (a new
// window's, or a maximised one's going back to normal) makes it take the frame again: until then
// the size of the title bar and borders was a guess.
void placeFrame(QWidget* window, const QRect& frame);
// The same with the frame that `frame` works out, asked again when the window manager's frame comes
// (for a frame that depends on the window's own title bar and borders, from expectedFrame()).
void placeFrameBy(QWidget* window, std::function<QRect()> frame);
// Moves `window` to the middle of the window that owns it (its parent's window), inside the work
// area; inside the work area only without an owner. Centred again when its frame comes.
void centreOnOwner(QWidget* window);
// Moves `window` back inside the work area when its frame reaches out of it.
void keepOnScreen(QWidget* window);

// The same at every showing of `window` (the first and each after a close), also when the window
// manager draws the frame only after the window is shown.
void centreOnOwnerWhenShown(QWidget* window);
void keepOnScreenWhenShown(QWidget* window);
// Places `window` by `frame` when it is shown the first time (at its design position); later
// showings keep it where the user left it.
void placeFrameWhenFirstShown(QWidget* window, std::function<QRect()> frame);
// Gives `window` the frame `frame()` returns (moved inside the work area) at every showing, taken
// again once the window manager has drawn the frame.
void placeWhenShown(QWidget* window, std::function<QRect()> frame);

}  // namespace korvel
