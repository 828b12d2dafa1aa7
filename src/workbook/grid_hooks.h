#pragma once

#include <QString>

#include <functional>

// State of the main window's grids that other windows read or set, and the hooks through which the
// grid reaches windows built elsewhere (previews, image viewer, table functions,
// sorting). A hook that no window has installed does nothing.
namespace korvel {

class StringGrid;

struct MainGridState {
    // The active grid's current cell as last taken by a cell selection.
    int t_ActiveRow = 0;
    int t_ActiveColumn = 0;
    // While false the cell selection does nothing (the image viewer moves the selection itself).
    bool CanWeDoSelectCellPROc = true;
    // A press with Ctrl changed the selection or the marks: the release repaints the whole grid.
    bool t_MakeSGInvalidate = false;
    // Set by the web preview, the image picker and the image viewer while they are open.
    bool t_UseF30WB = false;
    bool t_UseF28WB = false;
    bool t_UseF37ImagePreView = false;
    // The next cell selection also takes its column as the picker's / viewer's column.
    bool t_CanWeSetImageHandlerColumn = true;
    bool t_CanWeSetF37ImagePreViewColumn = true;
    // Set while the characteristics helper is shown: the web preview and F7 serve it then.
    bool t_UseEmptyPropsAfterBurner = false;
};

// The one instance of the state above.
MainGridState& mainGridState();

struct MainGridHooks {
    // Web preview: show cell (ACol, ARow).
    std::function<void(StringGrid& SG, int ARow, int ACol, bool LoadAnyWay, bool MakeSelectF58LB2Item,
                       bool MustObtainFullData, bool OnlyUpdateLB2ViewInfo)>
        PerformF30ItemLoad;
    // Image picker: image search for cell (X, Y).
    std::function<void(StringGrid& SG, int X, int Y)> OpenImageHandlerURL;
    // Image viewer: its images column := col and a reload.
    std::function<void(int col)> setF37ImagesColumn;
    std::function<void(StringGrid& SG, int ACol, int ARow)> SelectF37LB1Item;

    // Window keys: F1 (image picker), F3 (image viewer).
    std::function<void()> F1Execute;
    std::function<void()> F3_F37Execute;
    // Whether the web preview is shown, and its F2 / F6 commands.
    std::function<bool()> isF30Visible;
    std::function<void()> F30Action2Execute;
    std::function<void()> F30Action6Execute;
    // Action1 (no key): the web preview's Action3, the text of the page element under the mouse.
    std::function<void()> F30Action3Execute;
    // F7 while the characteristics window is shown.
    std::function<void(bool)> SelectMostPreferedRow;

    // A double click on a data cell offers its column to the table-functions and row-filter windows;
    // each returns whether its window is shown and took it.
    std::function<bool(int col)> tableFunctionsTakesColumn;
    std::function<bool(int col)> rowFilterTakesColumn;

    // Ctrl+Shift+click elsewhere: the sort panel beside the current cell, or the sort button.
    std::function<void()> sortClick;
    // Shows the word-frequency window and counts the selected cells' words.
    std::function<void()> UPDateWordsData;
    // Shows the table-functions window on page `tabSheet` (1..21).
    std::function<void(int tabSheet)> showTableFunctionsPage;
};

// The one instance of the hooks above.
MainGridHooks& mainGridHooks();

}  // namespace korvel
