#pragma once

#include "workbook/sheets.h"

#include <QIcon>
#include <QMainWindow>
#include <QStyle>

#include <map>

class QAction;
class QTabWidget;
class QToolBar;

namespace korvel {

class CommandRegistry;
class FileCommands;
class GridCommands;
class SheetView;

// The main window "Form1": the sheets as tabs of the page control "PageControl1", each a cell editor
// above its grid, and the tool bar with the sheet commands. It owns the sheet model and shows what
// the model tells it; the commands call the model.
class MainWindow : public QMainWindow, private SheetsObserver {
    Q_OBJECT
public:
    // Without `startWithBlankSheet` no sheet exists until the start-up loading makes one.
    explicit MainWindow(QWidget* parent = nullptr, bool startWithBlankSheet = true);
    ~MainWindow() override;

    Sheets& sheetModel() { return sheets_; }
    QTabWidget* pageControl() const { return pages_; }
    SheetView* activeSheetView() const;
    SheetView* sheetView(int index) const;
    // The picture of a tab whose sheet has unsaved changes.
    const QIcon& changedIcon() const { return changedIcon_; }
    FileCommands* fileCommands() const { return fileCommands_; }
    // Every command of the window's tool bars, menus and keys.
    CommandRegistry& commands() const { return *commands_; }

    // "Загрузить один или несколько CSV" with the given files (the chooser when empty).
    void loadFiles(const QStringList& files = {});
    // "Сохранить CSV": a named sheet whose file exists is written when changed; otherwise a name is
    // asked for.
    void saveActiveSheet();
    // The grid's editing and selection commands, mouse and keyboard.
    GridCommands* gridCommands() const { return gridCommands_; }

signals:
    // A sheet's widgets were built; controllers attach to its cell editor and grid here.
    void sheetViewCreated(int index, SheetView* view);
    // The active sheet, the open tabs or a tab's caption changed: the windows that follow the active
    // sheet refresh themselves (each only while it is shown).
    void sheetsChanged();

private:
    void sheetCreated(int index, int tab) override;
    void sheetClosed(int index) override;
    void activeTabChanged(int tab, int index) override;
    void captionChanged(int index, const QString& caption) override;
    void changedMarkChanged(int index, bool changed) override;
    void undoButtonEnabled(bool enabled) override;
    void repaintRequested(int index) override;
    void sheetLoaded(int index) override;

    void bindSheetCommands();
    void tabActivatedByUser(int tab);
    void keyboardToActiveGrid();
    void newSheet();
    void undo();

    Sheets sheets_;
    QTabWidget* pages_;
    QAction* undoAction_ = nullptr;
    std::map<int, SheetView*> views_;
    QIcon changedIcon_;
    bool settingTab_ = false;
    FileCommands* fileCommands_ = nullptr;
    CommandRegistry* commands_ = nullptr;
    GridCommands* gridCommands_ = nullptr;
};

}  // namespace korvel
