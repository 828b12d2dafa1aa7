#pragma once

#include <QMainWindow>

#include <memory>

class QTabWidget;

namespace korvel {

class SheetView;
class StringGrid;

// The main window: sheets as tabs of the page control, each a cell editor above a grid.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QTabWidget* pageControl() const { return pages_; }
    SheetView* activeSheetView() const;

private:
    void addBlankSheet();

    QTabWidget* pages_;
    std::vector<std::unique_ptr<StringGrid>> grids_;
};

}  // namespace korvel
