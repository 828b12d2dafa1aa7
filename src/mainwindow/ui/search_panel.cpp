/*
 * Builds the search strip Panel2 as its own tool bar in the main window, binds ToolButton17, its
 * button release, Ctrl+F and Ctrl+D, and runs table searches on the active sheet's grid. Each
 * search reads the panel's settings and calls FindInTable, FindNextInTable or FindPreviousInTable
 * with the sheet's cell editor and hit_, which is passed by reference from one search to the next.
 * It then shows or hides the not-found label and scrolls the grid to the grid's current cell. Keys
 * typed in the search text are caught by the event filter and lead to the same handlers as the
 * buttons.
 */
#include "mainwindow/ui/search_panel.h"
#include "workbook/ui/own_child.h"

#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/multi_search_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>

namespace korvel {

namespace {

// Tooltip of the search text listing the keys that eventFilter handles, with lines split by CRLF.
const QString kSearchHint = QStringLiteral(
    "Enter - поиск\r\nCtrl+стрелка вверх - поиск предыдущего вхождения\r\nCtrl+стрелка вниз - поиск следующего "
    "вхождения\r\nCtrl+стрелка влево - выбор предыдущего столбца для поиска в нем\r\nCtrl+стрелка вправо - выбор "
    "следующего столбца для поиска в нем");

}  // namespace

SearchPanel::SearchPanel(MainWindow& window)
    : QWidget(&window), window_(window), multiSearch_(new MultiSearchWindow(window))
{
    setObjectName(QStringLiteral("Panel2"));
    buildControls();
    // The panel is a strip of its own under the main tool bar.
    bar_ = new QToolBar(QStringLiteral("Поиск"), &window_);
    bar_->setObjectName(QStringLiteral("Panel2Bar"));
    // With ToolBar2 present, the strip goes before it followed by a break, so the strip gets a row
    // of its own. Without it, the strip is added last after a break.
    if (QToolBar* grid = ownChild<QToolBar>(window_, QStringLiteral("ToolBar2"))) {
        window_.insertToolBar(grid, bar_);
        window_.insertToolBarBreak(grid);
    } else {
        window_.addToolBarBreak();
        window_.addToolBar(bar_);
    }
    // The strip stays hidden until Ctrl+F, Ctrl+D or ToolButton17 shows it.
    bar_->setMovable(false);
    bar_->addWidget(this);
    bar_->hide();

    CommandRegistry& commands = window_.commands();
    commands.bind(QStringLiteral("ToolButton17"), [this] { ToolButton17Click(); });
    // The plain binding toggles the strip, and the release binding opens the multi-search window.
    commands.bindButtonRelease(QStringLiteral("ToolButton17"), [this] { multiSearch_->showWindow(); });
    commands.bind(QStringLiteral("CtrlF"), [this] { CtrlFExecute(); });
    commands.bind(QStringLiteral("CtrlD"), [this] { CtrlDExecute(); });
}

void SearchPanel::buildControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* columnLabel = new QLabel(QStringLiteral("Столбец"), this);
    columnLabel->setToolTip(
        QStringLiteral("В каком столбце искать (если 0, то поиск будет производиться по всей таблице)"));
    column_ = new QSpinBox(this);
    column_->setObjectName(QStringLiteral("SpinEdit1"));
    // 0 means the whole table, as the label says; stepColumn also wraps to 0.
    column_->setRange(0, 999999999);
    column_->setToolTip(columnLabel->toolTip());
    auto* rowLabel = new QLabel(QStringLiteral("Строка"), this);
    rowLabel->setToolTip(QStringLiteral("С какой строки начинать поиск"));
    startRow_ = new QSpinBox(this);
    startRow_->setObjectName(QStringLiteral("SpinEdit4"));
    // Rows count from 1.
    startRow_->setRange(1, 777777777);
    startRow_->setToolTip(rowLabel->toolTip());
    partial_ = new QRadioButton(QStringLiteral("Поиск частичного соответствия"), this);
    partial_->setObjectName(QStringLiteral("RadioButton1"));
    // The two radio buttons share a parent, so they are mutually exclusive; settings() reads only
    // full_.
    partial_->setChecked(true);
    full_ = new QRadioButton(QStringLiteral("Поиск полного соответствия"), this);
    full_->setObjectName(QStringLiteral("RadioButton2"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Edit1"));
    text_->setMinimumWidth(220);
    text_->setToolTip(kSearchHint);
    // The filter sees Enter, Esc and Ctrl+arrows before the line edit or any window shortcut does.
    text_->installEventFilter(this);

    auto button = [this](const char* name, const QString& caption, void (SearchPanel::*run)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, guarded(this, run));
        return b;
    };
    notFound_ = new QLabel(QStringLiteral("Не найдено"), this);
    notFound_->setObjectName(QStringLiteral("Label2"));
    notFound_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Shown only after a search that ends NotFound and hidden by the next search that ends
    // otherwise. An EmptyColumn result leaves it as it was.
    notFound_->hide();

    layout->addWidget(columnLabel);
    layout->addWidget(column_);
    layout->addWidget(rowLabel);
    layout->addWidget(startRow_);
    layout->addWidget(partial_);
    layout->addWidget(full_);
    layout->addWidget(text_);
    layout->addWidget(button("Button1", QStringLiteral("Искать"), &SearchPanel::Button1Click));
    layout->addWidget(button("Button4", QStringLiteral("<"), &SearchPanel::Button4Click));
    layout->addWidget(button("Button2", QStringLiteral(">"), &SearchPanel::Button2Click));
    layout->addWidget(button("Button3", QStringLiteral("Закрыть"), &SearchPanel::Button3Click));
    layout->addWidget(button("Button17", QStringLiteral("мульти поиск"), &SearchPanel::Button17Click));
    layout->addWidget(notFound_);
    layout->addStretch();
}

TableSearchSettings SearchPanel::settings() const
{
    // The braced values follow TableSearchSettings' member order: column, start row, whole-match
    // flag, text.
    return {column_->value(), startRow_->value(), full_->isChecked(), text_->text()};
}

bool SearchPanel::isPanelShown() const
{
    // This widget itself is never hidden; the strip's visibility is what tells whether the panel
    // shows.
    return bar_->isVisible();
}

void SearchPanel::search(TableSearchResult (*run)(StringGrid&, CellEditor*, const TableSearchSettings&,
                                                  TableSearchHit&))
{
    Sheets& model = window_.sheetModel();
    StringGrid* SG = model.GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    const TableSearchSettings s = settings();
    // hit_ is handed over by reference, so Next and Previous continue from where the last search
    // left it.
    const TableSearchResult result = run(*SG, model.editor(model.GETActiveDataIndex()), s, hit_);
    // An empty column moves the focus to the column box and stops before the label and the
    // repaint.
    if (result == TableSearchResult::EmptyColumn) {
        column_->setFocus();
        return;
    }
    notFound_->setVisible(result == TableSearchResult::NotFound);
    if (result == TableSearchResult::Found) {
        // The scroll goes to the grid's current row after run; the column is scrolled to only when
        // searching the whole table.
        scrollRowIntoView(view->gridView(), SG->row());
        if (s.column == 0)
            scrollColIntoView(view->gridView(), SG->col());
    }
    view->gridView()->viewport()->update();
}

void SearchPanel::Button1Click()
{
    search(&FindInTable);
}

void SearchPanel::Button2Click()
{
    search(&FindNextInTable);
}

void SearchPanel::Button4Click()
{
    search(&FindPreviousInTable);
}

void SearchPanel::Button3Click()
{
    hidePanel();
}

void SearchPanel::Button17Click()
{
    multiSearch_->showWindow();
    hidePanel();
}

void SearchPanel::hidePanel()
{
    // The keyboard goes back to the grid; left to Qt it would pass to the next control, the cell
    // editor, and the next key would edit the cell.
    if (isAncestorOf(QApplication::focusWidget())) {
        if (SheetView* view = window_.activeSheetView())
            view->gridView()->setFocus();
    }
    bar_->hide();
}

void SearchPanel::CtrlFExecute()
{
    bar_->show();
    // Selecting first means the next typed character replaces the previous search text.
    text_->selectAll();
    text_->setFocus();
}

void SearchPanel::CtrlDExecute()
{
    // Takes the current grid column only when it is 1 or more. For example, current column 3 sets
    // the box to 3, while column 0 leaves it alone.
    if (const StringGrid* SG = window_.sheetModel().GETActiveStringGrid(); SG && SG->col() >= 1)
        column_->setValue(SG->col());
    CtrlFExecute();
}

void SearchPanel::ToolButton17Click()
{
    if (bar_->isVisible())
        hidePanel();
    else
        bar_->show();
}

void SearchPanel::stepColumn(int step)
{
    Sheets& model = window_.sheetModel();
    StringGrid* SG = model.GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    // Wraps back to 0. For example, with colCount 5, value 4 and step 1 the result is 5, which is
    // at least colCount, so it becomes 0; with value 0 and step -1 the result is -1, also 0.
    int column = column_->value() + step;
    // Past the last column the search goes back to the whole table.
    if (column >= SG->colCount() || column < 0)
        column = 0;
    column_->setValue(column);
    // Reaching 0 by a backward step clears the selection with an empty GridRect; reaching it
    // forwards leaves the selection as it was.
    if (column == 0) {
        if (step < 0)
            SG->setSelection(GridRect{});
    } else {
        // Selects the chosen column's cell in row 1 and scrolls that column into view.
        SG->setSelection(GridRect{column, 1, column, 1});
        scrollColIntoView(view->gridView(), column);
    }
    // Runs after every step, including the steps that left the selection untouched.
    loadeditcelltext(model.editor(model.GETActiveDataIndex()), *SG);
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only KeyPress and ShortcutOverride on the search text are examined; everything else goes to
    // QWidget's own filter.
    if (watched != text_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Modifiers must match exactly, so Ctrl+Shift+Up is not handled, while keypad Enter with
    // KeypadModifier still counts as plain.
    const bool ctrl = key->modifiers() == Qt::ControlModifier;
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    const bool handled = (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                    key->key() == Qt::Key_Escape)) ||
                         (ctrl && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left ||
                                   key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
    if (!handled)
        return false;
    // Accepting ShortcutOverride keeps a window shortcut from taking the key, which then comes
    // back here as a KeyPress.
    if (event->type() == QEvent::ShortcutOverride) {
        // The search box keeps these keys: Esc hides this panel, not the sort panel.
        event->accept();
        return true;
    }
    // The KeyPress is consumed, so the line edit never receives Enter, Esc or the Ctrl+arrows.
    runUserCommand([this, key] { searchKey(key->key()); });
    return true;
}

void SearchPanel::searchKey(int key)
{
    // Down mirrors the next button, Up the previous button, Esc the close button, and Left and
    // Right step the search column.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button1Click();
        break;
    case Qt::Key_Escape:
        Button3Click();
        break;
    case Qt::Key_Right:
        stepColumn(1);
        break;
    case Qt::Key_Left:
        stepColumn(-1);
        break;
    case Qt::Key_Down:
        Button2Click();
        break;
    case Qt::Key_Up:
        Button4Click();
        break;
    default:
        break;
    }
}

}  // namespace korvel
