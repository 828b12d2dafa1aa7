#include "mainwindow/ui/fill_commands.h"
#include "mainwindow/ui/own_child.h"

#include "mainwindow/fill_tools.h"
#include "mainwindow/grid_hooks.h"
#include "mainwindow/highlight_state.h"
#include "mainwindow/ui/fill_map_window.h"
#include "mainwindow/ui/fill_palette_window.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <functional>

namespace korvel {

namespace {

// The width of an expanded column, as a new sheet's columns have.
constexpr int kExpandedColumnWidth = 150;
constexpr int kCollapsedColumnWidth = 3;

QToolBar* toolBarNamed(QMainWindow& window, const QString& name)
{
    if (auto* bar = ownChild<QToolBar>(window, name))
        return bar;
    window.addToolBarBreak();
    auto* bar = window.addToolBar(name);
    bar->setObjectName(name);
    bar->setMovable(false);
    return bar;
}

// Runs its command when the watched button gets the given mouse event with the right button.
class RightButton final : public QObject {
public:
    RightButton(QObject* parent, QEvent::Type type, std::function<void()> run)
        : QObject(parent), type_(type), run_(std::move(run))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_ && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            run_();
            return true;
        }
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
};

}  // namespace

FillCommands::FillCommands(MainWindow& window)
    : QObject(&window), window_(window), palette_(new FillPaletteWindow(&window)), map_(new FillMapWindow(&window))
{
    setObjectName(QStringLiteral("FillCommands"));
    connect(palette_, &FillPaletteWindow::fillChanged, this, &FillCommands::RePaintCurrentSG);
    connect(map_, &FillMapWindow::mapRequested, this,
            [this] { map_->Button1Click(window_.sheetModel().GETActiveStringGrid()); });
    connect(map_, &FillMapWindow::jumpRequested, this, [this](int row, int col) {
        if (SheetView* view = window_.activeSheetView()) {
            setTopRow(view->gridView(), row);
            setLeftCol(view->gridView(), col);
        }
    });

    QToolBar* bar = toolBarNamed(window_, QStringLiteral("ToolBar2"));
    QAction* statistics = addButton(QStringLiteral("ToolButton68"),
                                    QStringLiteral("Посчитать и показать заполненность столбцов таблицы (правый клик "
                                                   "для скрытия информации)"),
                                    QStyle::SP_FileDialogDetailedView, &FillCommands::ToolButton68Click);
    QAction* fill = addButton(QStringLiteral("ToolButton70"),
                              QStringLiteral("Залить цветом выбранные ячейки (правый клик для сброса заливки в "
                                             "выделенной области)"),
                              QStyle::SP_DialogApplyButton, nullptr);
    connect(fill, &QAction::triggered, palette_, &FillPaletteWindow::showWindow);
    QAction* fillMap = addButton(QStringLiteral("ToolButton72"), QStringLiteral("Карта заполненности таблицы"),
                                 QStyle::SP_FileDialogContentsView, nullptr);
    connect(fillMap, &QAction::triggered, map_, &FillMapWindow::showWindow);
    addButton(QStringLiteral("ToolButton69"), QStringLiteral("Выделить следующую пустую ячейку в столбце"),
              QStyle::SP_ArrowDown, &FillCommands::ToolButton69Click);
    addButton(QStringLiteral("ToolButton64"), QStringLiteral("Свернуть выбранные столбцы"), QStyle::SP_ArrowLeft,
              &FillCommands::ToolButton64Click);
    addButton(QStringLiteral("ToolButton65"), QStringLiteral("Развернуть выбранные столбцы"), QStyle::SP_ArrowRight,
              &FillCommands::ToolButton65Click);
    if (QWidget* button = bar->widgetForAction(statistics))
        button->installEventFilter(
            new RightButton(button, QEvent::MouseButtonRelease, [this] { hideStatistics(); }));
    if (QWidget* button = bar->widgetForAction(fill))
        button->installEventFilter(new RightButton(button, QEvent::MouseButtonPress, [this] {
            ColorizeSGSelection(0);
            RePaintCurrentSG();
        }));

    QMenu* extra = nullptr;
    for (QAction* a : window_.menuBar()->actions()) {
        if (a->menu() && a->menu()->title() == u"&Доп функции")
            extra = a->menu();
    }
    if (!extra) {
        extra = window_.menuBar()->addMenu(QStringLiteral("&Доп функции"));
        extra->setObjectName(QStringLiteral("MenuExtra"));
    }
    QAction* smaller = extra->addAction(QStringLiteral("Подсветка меньших значений"));
    smaller->setObjectName(QStringLiteral("N118"));
    connect(smaller, &QAction::triggered, this, &FillCommands::N118Click);

    connect(&window_, &MainWindow::sheetViewCreated, this, [this](int, SheetView* view) { sheetViewCreated(view); });
    connect(window_.pageControl(), &QTabWidget::currentChanged, this, [this] {
        if (ResetSGHighLight(highlightState()))
            RePaintCurrentSG();
    });
}

QAction* FillCommands::addButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                                 void (FillCommands::*run)())
{
    QToolBar* bar = toolBarNamed(window_, QStringLiteral("ToolBar2"));
    QAction* action = bar->addAction(window_.style()->standardIcon(icon), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    if (QWidget* button = bar->widgetForAction(action))
        button->setObjectName(name);
    if (run)
        connect(action, &QAction::triggered, this, run);
    return action;
}

void FillCommands::sheetViewCreated(SheetView* view)
{
    // The user's moves (which set t_ActiveRow and t_ActiveColumn) move the current-cell markers.
    connect(view, &SheetView::cellSelected, this, [this](int, int) { RePaintCurrentSG(); });
}

void FillCommands::RePaintCurrentSG()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    QTableView* table = view->gridView();
    table->viewport()->update();
    table->horizontalHeader()->viewport()->update();
    table->verticalHeader()->viewport()->update();
    for (QWidget* child : table->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->update();
}

void FillCommands::ToolButton68Click()
{
    const StringGrid* SG = window_.sheetModel().GETActiveStringGrid();
    if (!SG)
        return;
    HighlightState& state = highlightState();
    state.t_SGHeaderCaptionsArray = ColumnFillStatistics(*SG);
    state.t_ShowSGHeaderCaptions = true;
    RePaintCurrentSG();
}

void FillCommands::hideStatistics()
{
    highlightState().t_ShowSGHeaderCaptions = false;
    RePaintCurrentSG();
}

void FillCommands::ToolButton69Click()
{
    Sheets& model = window_.sheetModel();
    StringGrid* SG = model.GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    const int col = SG->col();
    const std::optional<int> row = NextEmptyCellRow(*SG, col, SG->row());
    if (!row)
        return;
    scrollRowIntoView(view->gridView(), *row);
    SG->setSelection(GridRect{col, *row, col, *row});
    mainGridState().t_ActiveRow = *row;
    mainGridState().t_ActiveColumn = col;
    RePaintCurrentSG();
    enableeditcelltext(model.editor(model.GETActiveDataIndex()), *SG);
}

void FillCommands::setColumnWidths(int width)
{
    const StringGrid* SG = window_.sheetModel().GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    const GridRect rect = SG->selection();
    if (rect.isEmpty())
        return;
    for (int col = std::max(rect.Left, 1); col <= rect.Right && col < SG->colCount(); ++col)
        view->gridView()->setColumnWidth(col - 1, width);
}

void FillCommands::ToolButton64Click()
{
    setColumnWidths(kCollapsedColumnWidth);
}

void FillCommands::ToolButton65Click()
{
    setColumnWidths(kExpandedColumnWidth);
}

void FillCommands::N118Click()
{
    Sheets& model = window_.sheetModel();
    const StringGrid* SG = model.GETActiveStringGrid();
    if (!SG)
        return;
    HighlightSmallerValues(model, SG->col());
    RePaintCurrentSG();
}

}  // namespace korvel
