#pragma once

// The way a user opens a window: commands of the main window and clicks on controls of open windows,
// all through the X server.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtCore/qnamespace.h>

#include <functional>
#include <vector>

class QListWidget;
class QString;
class QWidget;

namespace korvel {
class MainWindow;
}

namespace korvel::testing {

// One step on the way to a window: a command of the main window, a click (left or right button) on a
// control of an open window, a click on an item of the menu that is open, keys pressed in the active
// window, or a window that the program shows by itself.
struct Step {
    const char* command = nullptr;
    const char* owner = nullptr;
    const char* control = nullptr;
    Qt::MouseButton button = Qt::LeftButton;
    const char* shown = nullptr;
    const char* menuItem = nullptr;
    const char* keys = nullptr;
};
inline Step command(const char* name)
{
    return {name};
}
inline Step click(const char* owner, const char* control, Qt::MouseButton button = Qt::LeftButton)
{
    return {nullptr, owner, control, button};
}
inline Step shownByTheProgram(const char* window)
{
    return {nullptr, nullptr, nullptr, Qt::LeftButton, window};
}
// `name`: the item's object name.
inline Step menuItem(const char* name)
{
    return {nullptr, nullptr, nullptr, Qt::LeftButton, nullptr, name};
}
// `keys` as xdotool names them ("Return", "ctrl+d").
inline Step keys(const char* keys)
{
    return {nullptr, nullptr, nullptr, Qt::LeftButton, nullptr, nullptr, keys};
}

// Runs events until `look` has given the same valid rectangle a few times in a row (a window may
// still be placed, or framed by the window manager, just after it shows); returns the last look.
QRect steadyRect(const std::function<QRect()>& look);
// The frame of `w` once the window manager has drawn it and it has stopped moving.
QRect settledFrame(const QWidget* w);
// The window manager moves `w`'s frame to `at` and gives it `size`, as a drag of the user does.
void moveByUser(const QWidget* w, const QPoint& at, const QSize& size = {});
// The window manager moves `w` into the bottom right corner of the screen, out of the way of the main
// window's tabs and first cells.
void moveToScreenCorner(const QWidget* w);
// Asks the window manager to minimise `w`, as a task bar does.
void minimiseByUser(const QWidget* w);

// Clicks, or with `twice` double-clicks, the one item of `list` whose text ends with `text` once its
// window has stopped moving; a click the window refuses may leave the highlight where it was.
void pressListItem(QListWidget* list, const QString& text, bool twice = false);
// The same, waiting until the click has made the item the list's current item.
void clickListItem(QListWidget* list, const QString& text, bool twice = false);

// Takes `steps` as the user does (a click only once its window has stopped moving) and returns the
// window `name` when it shows; null, with a failed expectation, when a step or the window is missing.
QWidget* openByUser(MainWindow& window, const std::vector<Step>& steps, const char* name);

}  // namespace korvel::testing
