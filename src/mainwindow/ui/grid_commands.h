#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace korvel {

class GridInput;
class MainWindow;
class NotesWindow;
class SetTextWindow;
class SheetView;
class StringGrid;

// F2, F6 and F7 with the browser tools on but their window closed: the window they work in.
inline const QString kF2NeedsThePreview =
    QStringLiteral("F2 работает в окне «Webpage Preview»: откройте его кнопкой «Webpage Preview» на панели "
                   "инструментов, наведите курсор на элемент страницы и нажмите F2.");
inline const QString kF6NeedsThePreview =
    QStringLiteral("F6 работает в окне «Webpage Preview»: откройте его кнопкой «Webpage Preview» на панели "
                   "инструментов, наведите курсор на изображение на странице и нажмите F6.");
inline const QString kF7NeedsTheHelper =
    QStringLiteral("F7 работает в окне «Props Afterburner»: откройте его кнопкой «Afterburner» окна "
                   "«Webpage Preview».");

// The main window's grid commands: the editing commands and the selection commands on the active
// sheet, as actions named like the menu items and tool buttons that run them ("N11", "ToolButton42"
// ...), the grid's pop-up menu "PopupMenu2", the second tool bar "ToolBar2", the window keys F1, F2,
// F3, F6 and F7, the set-text window "Form38" and the notes window "Form46". The grid's own mouse
// and keyboard input (GridInput) runs these same commands.
class GridCommands : public QObject {
    Q_OBJECT
public:
    explicit GridCommands(MainWindow& window);

    MainWindow& window() { return window_; }
    GridInput* input() const { return input_; }
    QMenu* gridMenu() const { return gridMenu_; }
    SetTextWindow* setTextWindow() const { return setText_; }
    NotesWindow* notesWindow() const { return notes_; }
    // The action with this object name (menu item, tool button or key action); null when none.
    QAction* action(const QString& name) const;

    // Editing commands.
    void N11Click();      // copy cells
    void N12Click();      // cut cells
    void CtrlV1Click();   // paste cells
    void N13Click();      // clear cells
    void N58Click();      // copy cell texts
    void N103Click();     // copy column text
    void N82Click();      // paste lines down the column
    void N777Click();     // the clipboard text into every selected cell
    void N85Click();      // show the active sheet's file in the file manager
    void N102Click();     // word frequency of the selected cells
    void ToolButton12Click();  // transpose

    // Selection commands.
    void N15Click();            // table
    void ToolButton54Click();   // table without header row
    void SelectEntireRows();    // whole rows of the selection
    void N16Click();            // current row
    void N17Click();            // current column
    void ToolButton38Click();   // current column without its header cell
    void ToolButton57Click();   // next non-empty cell of the column
    void AutoWidthColumns(bool AutoSizeAll);

    // Enter or Backspace on the grid: the set-text window for a selection of several cells, else
    // the cell editor.
    void openForEditing();
    // t_ActiveRow / t_ActiveColumn := the active grid's current cell.
    void ObtainCurrentRowAndColumnValues();

private:
    // Binds the handler of a command of the main window's command table.
    QAction* bindCommand(const QString& name, std::function<void()> run);
    void buildActions();
    void buildGridMenu();
    void buildToolBars();
    void buildWindowKeys();
    // Repaints the active grid and shows its current cell in the editor.
    void selectionShown();

    MainWindow& window_;
    GridInput* input_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    SetTextWindow* setText_ = nullptr;
    NotesWindow* notes_ = nullptr;
};

}  // namespace korvel
