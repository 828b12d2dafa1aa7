#pragma once

// The desktop as a user touches it: keys and clicks sent through the X server (XTest, by xdotool) to
// whatever window the window manager gave the keyboard or shows under the pointer, and the window the
// window manager holds active. Nothing here activates or focuses a window itself.

#include "support/wait_for.h"

#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGui/qwindowdefs.h>

#include <string>

class QAction;
class QWidget;

namespace korvel::testing {

// Runs xdotool with `arguments`; its standard output, empty when it failed.
QString xdotool(const QStringList& arguments);
// Runs an X tool (xprop, xwininfo) with `arguments`; its standard output.
QString programOutput(const QString& program, const QStringList& arguments);

// The X window that shows `w` now, 0 when it has none. Qt may give a window a new X window while
// internalWinId() still names the old one.
WId windowId(const QWidget* w);
// The same id in decimal, as xdotool and xprop take it.
QString windowIdText(const QWidget* w);

// The numbers of an X property of `window`, or of the root window when it is empty
// ("_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 21, 4", "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...");
// empty when the property is unset.
QList<qulonglong> property(const QString& window, const QString& name);
// The inside of `w` as the X server has it, in screen coordinates.
QRect drawnClient(const QWidget* w);
// The frame the window manager drew around `w` (its inside when it drew none yet).
QRect drawnFrame(const QWidget* w);

// Whether the X server shows `w` (a minimised window is unmapped).
bool shown(const QWidget* w);
// WM_STATE of `w` is NormalState: the window manager shows it, neither minimised nor withdrawn.
bool normalState(const QWidget* w);
// The X windows of the program's top levels (as numbers) from the bottom of the stack to its top.
QStringList stackingOrder();
// `upper` is stacked above `lower`: nearer the top of the stack, where it covers it.
bool above(const QWidget* upper, const QWidget* lower);
// The program's windows on the screen that are stacked above `w` and cover the middle of one of its
// buttons: a dialog with a covered button is hidden from the user.
QStringList windowsCoveringButtons(const QWidget* w);

// Presses and releases keys as xdotool names them ("Escape", "ctrl+d", "KP_Subtract").
void typeKeys(const QString& keys);
// The xdotool name of a key sequence's first key ("F3", "ctrl+shift+s", "Escape").
QString keyName(const QKeySequence& key);

// A click at a point of the screen, or in the middle of `widget` (or at `at` inside it), where the
// widget is on the screen: Qt learns where the window manager put its window from events that may
// still be on their way, so the click waits for Qt to know it (a failure, and no click, when it never does).
void clickAt(const QPoint& global, Qt::MouseButton button = Qt::LeftButton);
void clickWidget(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
void clickWidgetAt(const QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton);

// The window the window manager holds active (_NET_ACTIVE_WINDOW), and the program's top-level
// widget that it is, if any.
WId activeWindowId();
QWidget* activeTopLevel();

// The program's visible top-level window of that object name.
QWidget* topLevel(const QString& name);

// Runs events for `ms`: time for input that should have no effect to arrive.
void settle(int ms = 300);

// Runs the program's pending events and waits until the window manager has handled every request
// made so far, by the program and by the test; then again, until a round changes nothing that the
// desktop shows of the program's windows (which is active, their states, their order). A window
// manager handles the requests that reach it in turn, so no time decides this. False when it never
// steadies.
bool desktopSteady();
// What the desktop shows of the program's windows, for a failure message: each window that has an X
// window from the bottom of the stack up, with its WM_STATE, and which has the keyboard.
std::string desktopState();

// Saves a picture of the whole screen in `folder`, named for the running test.
void saveScreenshot(const QString& folder);

// Runs the main window's command `action` as the user does: its tool button when one shows it,
// else its key, else its menu item (through the menu bar, submenus opened on the way).
void runCommandByUser(QWidget& mainWindow, QAction* action);

}  // namespace korvel::testing
