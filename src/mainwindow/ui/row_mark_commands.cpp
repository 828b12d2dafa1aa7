/*
 * Drives the row-mark panel docked at the bottom of the main window. Its buttons mark or unmark
 * the selected rows, step between marked rows, delete marked rows or reset the marks. Each action
 * goes through the row_marks functions on the shared Sheets model, then recounts and repaints the
 * active grid. N59, shown by ToolButton53, opens and closes the panel, and opening also switches
 * on the model's drawing of marked rows. While the panel is open, sheet changes refresh the
 * counter, and a bulk change in a sheet's grid lets dropRenewedRowMarks drop that sheet's marks,
 * with a message when it did.
 */
#include "mainwindow/ui/row_mark_commands.h"

#include "mainwindow/row_marks.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/grid_view_helpers.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/ui/grid_model.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>

namespace korvel {

namespace {

// Builds a named button on the panel; the hint becomes its tooltip and is empty by default.
QPushButton* makeButton(QWidget* panel, const char* name, const QString& caption, const QString& hint = {})
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

}  // namespace

RowMarkCommands::RowMarkCommands(MainWindow* window, QObject* parent)
    : QObject(parent), window_(window), dock_(new QDockWidget(window)), panel_(new QWidget(dock_))
{
    panel_->setObjectName(QStringLiteral("Panel5"));
    panel_->setAutoFillBackground(true);
    panel_->setStyleSheet(QStringLiteral("#Panel5 { background: #2e8b3e; }"));
    auto* previous = makeButton(panel_, "Button15", QStringLiteral("<"),
                                QStringLiteral("Перейти к предыдущей отмеченной строке"));
    auto* next = makeButton(panel_, "Button14", QStringLiteral(">"),
                            QStringLiteral("Перейти к следующей отмеченной строке"));
    auto* mark = makeButton(panel_, "Button6", QStringLiteral("Отметить выделенные"));
    auto* unmark = makeButton(panel_, "Button7", QStringLiteral("Снять отметку с выделенных"));
    // Kept as a member because deleteMarked disables it while the deletion runs.
    deleteButton_ = makeButton(panel_, "Button8", QStringLiteral("Удалить отмеченные строки"));
    QFont bold = deleteButton_->font();
    bold.setBold(true);
    deleteButton_->setFont(bold);
    auto* resetButton = makeButton(panel_, "Button9", QStringLiteral("Сброс"));
    // This placeholder text is replaced with the count caption on each ReCountSelectedRows.
    counter_ = new QLabel(QStringLiteral("Строк отмечено"), panel_);
    counter_->setObjectName(QStringLiteral("Label3"));
    counter_->setStyleSheet(QStringLiteral("background: #c8f0c8; padding: 2px 8px;"));
    auto* close = makeButton(panel_, "Button5", QStringLiteral("Закрыть"));

    auto* layout = new QHBoxLayout(panel_);
    layout->setContentsMargins(4, 3, 4, 3);
    // The buttons and the counter sit on the left, and the stretch pushes Close to the right edge.
    const std::initializer_list<QWidget*> row = {previous, next, mark, unmark, deleteButton_, resetButton, counter_};
    for (QWidget* w : row)
        layout->addWidget(w);
    layout->addStretch();
    layout->addWidget(close);

    dock_->setObjectName(QStringLiteral("Panel5Dock"));
    dock_->setWidget(panel_);
    // An empty title widget plus NoDockWidgetFeatures leaves the dock with no title bar, so the
    // user cannot move, float or close it.
    dock_->setTitleBarWidget(new QWidget(dock_));
    dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    window->addDockWidget(Qt::BottomDockWidgetArea, dock_);
    // The dock stays hidden until N59 or a row mark opens it; isPanelOpen reads this hidden state.
    dock_->hide();

    connect(previous, &QPushButton::clicked, this, guarded([this] { stepTo(false); }));
    connect(next, &QPushButton::clicked, this, guarded([this] { stepTo(true); }));
    connect(mark, &QPushButton::clicked, this, guarded([this] { markSelection(true); }));
    connect(unmark, &QPushButton::clicked, this, guarded([this] { markSelection(false); }));
    connect(deleteButton_, &QPushButton::clicked, this, guarded(this, &RowMarkCommands::deleteMarked));
    connect(resetButton, &QPushButton::clicked, this, guarded(this, &RowMarkCommands::reset));
    connect(close, &QPushButton::clicked, this, &RowMarkCommands::closePanel);

    // ToolButton53 forwards to N59 and shows, pressed, that the panel is open.
    n59_ = window->commands().bind(QStringLiteral("N59"), [this] { N59Click(); });
    // The action is only looked up in the registry, not bound. Making it checkable lets openPanel
    // and closePanel set its pressed state.
    toolButton53_ = window->commands().action(QStringLiteral("ToolButton53"));
    toolButton53_->setCheckable(true);

    connect(window, &MainWindow::sheetsChanged, this, &RowMarkCommands::sheetsChanged);
    // Sheets created later are watched through this signal, and those that already exist are
    // watched by the loop below.
    connect(window, &MainWindow::sheetViewCreated, this, &RowMarkCommands::watchRows);
    for (int index : window->sheetModel().tabs()) {
        if (SheetView* view = window->sheetView(index))
            watchRows(index, view);
    }
}

void RowMarkCommands::watchRows(int index, SheetView* view)
{
    // index is captured by value, so each view reports its own sheet's index to rowsChanged.
    connect(view->model(), &GridModel::changedInBulk, this, guarded([this, index] { rowsChanged(index); }));
}

bool RowMarkCommands::isPanelOpen() const
{
    // isHidden, not isVisible, is used so the panel still counts as open while the main window
    // itself is minimised or hidden.
    return !dock_->isHidden();
}

void RowMarkCommands::N59Click()
{
    if (isPanelOpen())
        closePanel();
    else
        openPanel();
}

void RowMarkCommands::openPanel()
{
    Sheets& model = window_->sheetModel();
    dock_->show();
    toolButton53_->setChecked(true);
    // Marked rows are drawn only while this model flag is on; closePanel turns it off.
    model.setDODrawSelectedRows(true);
    ReCountSelectedRows();
}

void RowMarkCommands::closePanel()
{
    Sheets& model = window_->sheetModel();
    model.setDODrawSelectedRows(false);
    // After the flag is cleared, DisableALLSGOnDrawCell is called and every sheet's grid is
    // repainted, not only the active one, so no sheet keeps showing marks.
    DisableALLSGOnDrawCell(model);
    for (int index : model.tabs()) {
        if (SheetView* view = window_->sheetView(index))
            view->gridView()->viewport()->update();
    }
    dock_->hide();
    toolButton53_->setChecked(false);
}

void RowMarkCommands::toggleRowMark(int row)
{
    // Rows below 1, such as 0 or -1, are ignored.
    if (row < 1)
        return;
    // Marking a row while mark drawing is off opens the panel first, so the new mark is drawn and
    // counted.
    if (!window_->sheetModel().t_DODrawSelectedRows())
        openPanel();
    korvel::toggleRowMark(window_->sheetModel(), row);
    ReCountSelectedRows();
    repaintActiveGrid();
}

void RowMarkCommands::ReCountSelectedRows()
{
    counter_->setText(selectedRowsCaption(countSelectedRows(window_->sheetModel())));
}

void RowMarkCommands::markSelection(bool mark)
{
    markSelectedRows(window_->sheetModel(), mark);
    ReCountSelectedRows();
    repaintActiveGrid();
}

void RowMarkCommands::reset()
{
    Sheets& model = window_->sheetModel();
    // When the active sheet has no marks, nothing happens, not even a recount or a repaint.
    if (model.t_SelectedRowsArray(model.t_ActiveDataEntryIndex()).rows.empty())
        return;
    resetRowMarks(model);
    ReCountSelectedRows();
    repaintActiveGrid();
}

void RowMarkCommands::stepTo(bool forward)
{
    Sheets& model = window_->sheetModel();
    // A result below 1, or no active view, leaves the selection where it is.
    const int row = nextMarkedRow(model, forward);
    SheetView* view = window_->activeSheetView();
    if (row < 1 || !view)
        return;
    SelectSGRow2(view->gridView(), view->grid(), row, view->cellEditor());
}

void RowMarkCommands::deleteMarked()
{
    SheetView* view = window_->activeSheetView();
    if (!view)
        return;
    // The view keeps its scroll position: the row count does not change.
    const int top = view->gridView()->verticalScrollBar()->value();
    // The button stays disabled from before the deletion until after the repaint, so a second
    // click cannot start another deletion in between.
    deleteButton_->setEnabled(false);
    DeleteMarkedRows(window_->sheetModel());
    ReCountSelectedRows();
    // The scroll value saved before the deletion is restored; a view scrolled to 120 comes back at
    // 120.
    view->gridView()->verticalScrollBar()->setValue(top);
    repaintActiveGrid();
    deleteButton_->setEnabled(true);
}

void RowMarkCommands::sheetsChanged()
{
    // A closed panel skips the recount, since openPanel recounts anyway when it opens.
    if (isPanelOpen())
        ReCountSelectedRows();
}

void RowMarkCommands::rowsChanged(int index)
{
    if (!isPanelOpen())
        return;
    Sheets& model = window_->sheetModel();
    // Marks are checked for whichever sheet changed, but the counter shows only the active sheet,
    // so it is recounted only when the active sheet is the one that changed.
    const bool dropped = dropRenewedRowMarks(model, index);
    if (index == model.t_ActiveDataEntryIndex())
        ReCountSelectedRows();
    if (dropped)
        host().message(kRowMarksRenewed);
}

void RowMarkCommands::repaintActiveGrid()
{
    // Only the active sheet's grid is repainted here; closePanel repaints all of them.
    if (SheetView* view = window_->activeSheetView())
        view->gridView()->viewport()->update();
}

}  // namespace korvel
