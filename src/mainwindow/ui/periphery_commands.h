#pragma once

#include <QObject>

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

}  // namespace korvel
