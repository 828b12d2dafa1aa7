#pragma once

#include "mainwindow/quick_pastes.h"

#include <QObject>

class QMenu;

namespace korvel {

class MainWindow;
class QuickPasteSettingsWindow;
class SheetView;

// Quick pastes in the cell editors: the editors' pop-up menu "PopupMenu3" (snippet items N68 .. N77,
// a separator and N66 "Настроить быструю вставку"), Ctrl+1 .. Ctrl+9 and the settings window Form34.
class QuickPasteCommands : public QObject {
    Q_OBJECT
public:
    QuickPasteCommands(MainWindow* window, QObject* parent);

    QuickPastes& quickPastes() { return pastes_; }
    QuickPasteSettingsWindow* settingsWindow() const { return settings_; }
    QMenu* popupMenu() const { return menu_; }

    // Pastes snippet ElementIndexToPaste (0-based) into the active sheet's cell editor over its
    // selection, as the user's own edit (the cell takes it at once); nothing when there is no snippet.
    void PasteQuickPastes(int ElementIndexToPaste);
    // Fills the snippet items; the menu does it itself just before it opens.
    void PopupMenu3Popup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(SheetView* view);

    MainWindow* window_;
    QuickPasteSettingsWindow* settings_;
    QuickPastes pastes_;
    QMenu* menu_;
};

}  // namespace korvel
