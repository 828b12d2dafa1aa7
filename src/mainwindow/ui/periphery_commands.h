#pragma once

#include <QObject>
#include <QString>
#include <QStyle>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace korvel {

class MainWindow;
class NavigationCommands;
class QuickPasteCommands;
class RowMarkCommands;
class SmartCopyCommands;

// The main window's smaller tools: quick pastes, row marks, navigation and table information, smart
// copy. Built once with the main window; each controller creates its windows, actions and tool buttons.
class PeripheryCommands : public QObject {
    Q_OBJECT
public:
    explicit PeripheryCommands(MainWindow* window);

    QuickPasteCommands* quickPastes() const { return quickPastes_; }
    RowMarkCommands* rowMarks() const { return rowMarks_; }
    NavigationCommands* navigation() const { return navigation_; }
    SmartCopyCommands* smartCopy() const { return smartCopy_; }

private:
    QuickPasteCommands* quickPastes_;
    RowMarkCommands* rowMarks_;
    NavigationCommands* navigation_;
    SmartCopyCommands* smartCopy_;
};

// The tool bar of grid commands "ToolBar2", created under the first one when it does not exist yet.
QToolBar* gridToolBar(MainWindow* window);
// A tool button for a new action named `name` (the button gets the same object name).
QAction* addNamedToolButton(QToolBar* bar, const QString& name, const QString& hint, QStyle::StandardPixmap icon);
// Runs `onRightPress` when the right mouse button is pressed on the tool button of `action`; the
// press goes no further.
void onRightPress(QToolBar* bar, QAction* action, std::function<void()> onRightPress);
// Esc closes `window` (an action named `name` of the window).
void closeOnEsc(QWidget* window, const QString& name);
// Shows a tool window not modally and brings it to the front.
void showToolWindow(QWidget* window);

}  // namespace korvel
