#include "mainwindow/ui/main_window.h"

#include "mainwindow/ui/sheet_view.h"
#include "workbook/grid_primitives.h"
#include "workbook/string_grid.h"

#include <QTabWidget>

namespace korvel {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), pages_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KORVEL 2.098"));
    pages_->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(pages_);
    resize(1200, 800);
    addBlankSheet();
}

MainWindow::~MainWindow()
{
    // The tabs observe the grids: they go first.
    delete pages_;
}

SheetView* MainWindow::activeSheetView() const
{
    return qobject_cast<SheetView*>(pages_->currentWidget());
}

void MainWindow::addBlankSheet()
{
    auto grid = std::make_unique<StringGrid>();
    ClearGrid(*grid, 33, 33);
    auto* view = new SheetView(*grid, pages_);
    grids_.push_back(std::move(grid));
    pages_->setCurrentIndex(pages_->addTab(view, QStringLiteral("Unnamed.csv")));
}

}  // namespace korvel
