#pragma once

#include "workbook/list_rows.h"

#include <QObject>
#include <QStyle>

class QAction;

namespace korvel {

class FillMapWindow;
class FillPaletteWindow;
class MainWindow;
class SheetView;

// The main window's fill and view commands on the active sheet: the fill palette "Form56" and the fill
// map "Form57", the column fill statistics, the next empty cell, collapsing and expanding columns, and
// "Подсветка меньших значений". It also keeps the current-cell markers of the highlight state in step
// with the user's moves and ends the row highlights and statistics when the tab changes.
class FillCommands : public QObject {
    Q_OBJECT
public:
    explicit FillCommands(MainWindow& window);

    FillPaletteWindow* paletteWindow() const { return palette_; }
    FillMapWindow* mapWindow() const { return map_; }

    void ToolButton68Click();   // column fill statistics
    void hideStatistics();      // its right button
    void ToolButton69Click();   // next empty cell in the column
    void ToolButton64Click();   // collapse the selected columns
    void ToolButton65Click();   // expand the selected columns
    void N118Click();           // highlight of smaller values
    // Repaints the active grid with its headers.
    void RePaintCurrentSG();

private:
    void sheetViewCreated(SheetView* view);
    void setColumnWidths(int width);

    MainWindow& window_;
    FillPaletteWindow* palette_;
    FillMapWindow* map_;
    ListRows mapSheet_;  // the sheet the fill map was taken from
};

}  // namespace korvel
