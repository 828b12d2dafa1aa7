/*
 * Builds the sort and filter panel that floats over the main window, along with the commands that
 * show it, hide it and run a sort on the active sheet. At run time, settings() reads the spin
 * boxes, the mode radio buttons and the value edit into a SortSettings. runSort passes these,
 * together with the remembered range_, to SortSGByColumn, which calls back for an undo snapshot
 * before it writes. The panel is placed beside the grid's current cell, either by the sort button
 * or by a Ctrl+Shift+click hook in the grid. It also owns the title compare settings window shown
 * by the N109 command.
 */
#include "mainwindow/ui/sort_panel.h"
#include "workbook/command_guard.h"
#include "workbook/maker_site.h"
#include "workbook/grid_hooks.h"
#include "workbook/ui/own_child.h"

#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/over_grid_placement.h"
#include "mainwindow/ui/sheet_view.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/cell_editor.h"
#include "workbook/host.h"

#include <QAction>
#include <QPointer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace korvel {

namespace {


}  // namespace

SortPanel::SortPanel(MainWindow& window)
    : QFrame(&window), window_(window), form47_(new TitleCompareSettingsWindow(&window))
{
    setObjectName(QStringLiteral("Panel7"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    buildControls();
    adjustSize();
    // adjustSize fixes the panel's size first, so SETPanel7Pos can clamp its position by width()
    // and height(); the panel then stays hidden until a command shows it.
    hide();
    // Ctrl+Shift+click in the grid: a shown panel moves beside the current cell, a hidden one is shown
    // there by the sort button.
    mainGridHooks().sortClick = [panel = QPointer<SortPanel>(this)] {
        if (!panel)
            return;
        SheetView* view = panel->window_.activeSheetView();
        if (panel->isVisible() && view)
            panel->SETPanel7Pos(view->gridView(), view->grid().col(), view->grid().row());
        else
            panel->ToolButton30Click();
    };

    CommandRegistry& commands = window_.commands();
    commands.bind(QStringLiteral("ToolButton30"), [this] { ToolButton30Click(); });
    // Esc only hides a shown panel and does nothing otherwise.
    commands.bind(QStringLiteral("Esc"), [this] {
        if (isVisible())
            hide();
    });
    centreOverGridWhenShown(form47_, window);
    commands.bind(QStringLiteral("N109"), [this] { form47_->showWindow(); });
}

void SortPanel::buildControls()
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("Image2"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    layout->addWidget(close, 0, 3, Qt::AlignRight);

    auto number = [this](const char* name, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        // The wide range leaves the limits to SortSGByColumn rather than to the spin boxes.
        box->setRange(-999999999, 999999999);
        box->setValue(value);
        return box;
    };
    column_ = number("SpinEdit2", 0);
    firstRow_ = number("SpinEdit3", 2);
    layout->addWidget(new QLabel(QStringLiteral("Столбец"), this), 0, 0);
    layout->addWidget(column_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Начальная строка"), this), 1, 0);
    layout->addWidget(firstRow_, 1, 1);

    const QString captions[11] = {QStringLiteral("A-Z"),     QStringLiteral("Z-A"),
                                  QStringLiteral("1-9"),     QStringLiteral("9-1"),
                                  QStringLiteral("Начинается с"), QStringLiteral("Равно"),
                                  QStringLiteral("Содержит"), QStringLiteral("Заканчивается на"),
                                  QStringLiteral("Не равно"), QStringLiteral("Не содержит"),
                                  QStringLiteral("ASC")};
    for (int i = 0; i < 11; ++i) {
        // Buttons go four to a column: i = 5 lands in layout row 3, column 1, and i = 10 lands in
        // row 4, column 2.
        modes_[i] = new QRadioButton(captions[i], this);
        modes_[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 3));
        // Sort modes in the first column, filter modes in the second.
        layout->addWidget(modes_[i], 2 + i % 4, i / 4);
    }
    // All the radio buttons share this panel as parent, so checking one unchecks the others; A-Z
    // is the default.
    modes_[0]->setChecked(true);
    modes_[10]->setToolTip(QStringLiteral("Вводим слова в любом порядке (ВНИМАНИЕ: Функция очень ресурсоемкая! Перед "
                                          "ее использованием рекомендуется сохранить все изменения!)"));
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("Edit2"));
    layout->addWidget(value_, 6, 0, 1, 4);

    run_ = new QPushButton(QStringLiteral("Выполнить сортировку"), this);
    run_->setObjectName(QStringLiteral("Button10"));
    connect(run_, &QPushButton::clicked, this, guarded([this] { runSort(false); }));
    runOnRange_ = new QPushButton(QStringLiteral("Выполнить сортировку только для диапазона"), this);
    runOnRange_->setObjectName(QStringLiteral("Button12"));
    connect(runOnRange_, &QPushButton::clicked, this, guarded([this] { runSort(true); }));
    auto* help = new QPushButton(QStringLiteral("Справка"), this);
    help->setObjectName(QStringLiteral("Button11"));
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    layout->addWidget(run_, 7, 0, 1, 2);
    layout->addWidget(runOnRange_, 7, 2, 1, 2);
    layout->addWidget(help, 8, 3);
    // The caption is built from range_, the range the "only for range" button sorts again.
    rangeLabel_ = new QLabel(SortRangeCaption(range_), this);
    rangeLabel_->setObjectName(QStringLiteral("Label7"));
    layout->addWidget(rangeLabel_, 8, 0, 1, 3);
}

SortSettings SortPanel::settings() const
{
    SortSettings s;
    s.column = column_->value();
    s.firstRow = firstRow_->value();
    // The mode is SortAZ plus the checked button's index, so the caption order must follow the
    // order of the modes after SortAZ; for example, index 5 gives SortAZ + 5.
    for (int i = 0; i < 11; ++i) {
        if (modes_[i]->isChecked())
            s.mode = SortAZ + i;
    }
    s.value = value_->text();
    return s;
}

void SortPanel::ToolButton30Click()
{
    // The sort button toggles: a shown panel is hidden, and a hidden one opens at the active
    // grid's current cell, or wherever it last was when no sheet is active.
    if (isVisible()) {
        hide();
        return;
    }
    if (SheetView* view = window_.activeSheetView())
        showAtCell(view->gridView(), view->grid().col(), view->grid().row());
    else
        show();
}

void SortPanel::SETPanel7Pos(QTableView* view, int X, int Y)
{
    // Grid coordinates below 1 are raised to 1 before they fill the spin boxes.
    X = std::max(X, 1);
    Y = std::max(Y, 1);
    column_->setValue(X);
    // A current row of 1 gives a start row of 2, and any other row is taken as it is.
    firstRow_->setValue(Y == 1 ? 2 : Y);
    if (!view || !view->model())
        return;
    // Grid coordinates are 1-based and model indexes 0-based: X = 3, Y = 5 gives index(4, 2).
    const QRect cell = view->visualRect(view->model()->index(Y - 1, X - 1));
    // The panel's corner goes to the cell's top-right corner, mapped into window coordinates; an
    // invalid rectangle puts it at the viewport's top-left corner instead.
    QPoint at = view->viewport()->mapTo(&window_, cell.isValid() ? cell.topRight() : QPoint());
    // Kept inside the window so that the panel can always be reached.
    at.setX(std::clamp(at.x(), 0, std::max(window_.width() - width(), 0)));
    // std::clamp needs its lower bound at or below its upper bound, hence max(…, 0) when the panel
    // is larger than the window. With a window 800 wide, a panel 300 wide and x = 650, x becomes
    // 500.
    at.setY(std::clamp(at.y(), 0, std::max(window_.height() - height(), 0)));
    move(at);
}

void SortPanel::showAtCell(QTableView* view, int X, int Y)
{
    SETPanel7Pos(view, X, Y);
    show();
    raise();
}

void SortPanel::runSort(bool UsePrevDiapason)
{
    QPushButton* button = UsePrevDiapason ? runOnRange_ : run_;
    // The pressed button is disabled and events are pumped before the sort starts; it is enabled
    // again at the end on every path, including when no sheet may change.
    button->setEnabled(false);
    host().pump();
    Sheets& model = window_.sheetModel();
    StringGrid* SG = model.GETActiveStringGrid();
    const int index = model.GETActiveDataIndex();
    // Nothing runs when there is no active grid or the sheet may not change.
    if (SG && model.mayChange(index)) {
        CellEditor* SE = model.editor(index);
        bool snapshotFailed = false;
        const bool wrote = SortSGByColumn(*SG, index, UsePrevDiapason, settings(), range_, [&] {
            // The undo copy is taken before the first row moves.
            if (!model.MakeSGSnapShot(*SG, model.twin(index), index)) {
                snapshotFailed = true;
                // Returning false reports the failed snapshot back to SortSGByColumn, and the flag
                // lets the message be shown only after the sort call has returned.
                return false;
            }
            // The cell editor is disabled only once the undo copy exists.
            disableeditcelltext(SE);
            return true;
        });
        // Only a sort that wrote marks the data as changed and gives the editor back the grid's
        // text.
        if (wrote) {
            model.WriteHasChangesToDataArray();
            enableeditcelltext(SE, *SG);
        }
        // The range caption is rebuilt from range_ after every run, whether or not anything was
        // written.
        rangeLabel_->setText(SortRangeCaption(range_));
        if (snapshotFailed)
            host().message(kUndoCopyFailed);
    }
    button->setEnabled(true);
}

}  // namespace korvel
