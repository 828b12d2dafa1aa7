#pragma once

#include <QObject>

namespace korvel {

class CharacteristicsHelperWindow;
class MainWindow;
class OptionToolWindow;

// The product-data tools beside the web preview: the characteristics helper "Form58" (with its
// auto-fill window "Form63"; F7 of the main window while it is shown) and the product option tool
// "Form29" (with "Form6" and "Form4"). The preview opens them; this controller creates them at
// start-up and lets them scroll, repaint and hand columns to the main window's tools.
class ProductDataCommands : public QObject {
    Q_OBJECT
public:
    explicit ProductDataCommands(MainWindow& window);
    ~ProductDataCommands() override;

    CharacteristicsHelperWindow* characteristicsHelper() const { return form58_; }
    OptionToolWindow* optionTool() const { return form29_; }

private:
    void scrollActiveGrid(int topRow, int leftCol);
    void showWrittenColumn(int column, int row);
    void showGridColumn(int column);
    void showGridCell(int column, int row);
    void repaintGrid();
    void openPriceRecalc(int column, int firstRow);

    MainWindow& window_;
    CharacteristicsHelperWindow* form58_;
    OptionToolWindow* form29_;
};

}  // namespace korvel
