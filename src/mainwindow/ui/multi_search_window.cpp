/*
 * Searches one column of the active sheet for many terms and shows the results in two lists: the
 * terms found with their row counts, and the rows of the chosen term. Button1Click fills results_
 * through MultiSearchInTable. A click on a term fills the rows list and goes to its first row. A
 * click on a row selects it in the searched sheet and moves only the top row. N1Click deletes the
 * rows of the found entries after taking an undo snapshot.
 */
#include "mainwindow/ui/multi_search_window.h"
#include "workbook/command_guard.h"
#include "workbook/maker_site.h"

#include "mainwindow/sort_rows.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/cell_editor.h"
#include "workbook/host.h"
#include "workbook/list_rows.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>

namespace korvel {

namespace {


// A found term at the left and its number of rows near the right edge.
class FoundTermDelegate final : public QStyledItemDelegate {
public:
    FoundTermDelegate(const MultiSearchResults& results, QObject* parent)
        : QStyledItemDelegate(parent), results_(results)
    {
    }

    // Selected or focused items get a light green fill and others the palette's base colour. The
    // term starts 20 pixels in, and the count fills the last 50 pixels of the row.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect& r = option.rect;
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
            p->fillRect(r, QColor(192, 220, 192));
        else
            p->fillRect(r, option.palette.color(QPalette::Base));
        // save and restore keep the black pen from reaching the painter's later items.
        p->save();
        p->setPen(Qt::black);
        p->drawText(QRect(r.left() + 20, r.top() + 2, r.width() - 20, r.height() - 2), Qt::AlignLeft | Qt::AlignTop,
                    index.data().toString());
        const int row = index.row();
        // A list row with no entry in results_ paints ERR instead of a count.
        const QString count =
            row < results_.t_SRData.size() ? QString::number(results_.t_SRData.at(row).rows.size()) : QStringLiteral("ERR");
        p->drawText(QRect(r.right() - 50, r.top() + 2, 50, r.height() - 2), Qt::AlignLeft | Qt::AlignTop, count);
        p->restore();
    }

private:
    // Refers to the window's results_, so every repaint shows their current counts.
    const MultiSearchResults& results_;
};

}  // namespace

MultiSearchWindow::MultiSearchWindow(MainWindow& window) : QWidget(&window, Qt::Window), window_(window)
{
    setObjectName(QStringLiteral("Form67"));
    centreOnOwnerWhenShown(this);
    closeOnEscape(this, "Esc");
    setWindowTitle(QStringLiteral("Мульти поиск"));
    resize(611, 307);

    column_ = new QSpinBox(this);
    column_->setObjectName(QStringLiteral("SpinEdit1"));
    column_->setRange(1, 777888);
    headerRows_ = new QSpinBox(this);
    headerRows_->setObjectName(QStringLiteral("SpinEdit2"));
    headerRows_->setRange(0, 777888);
    headerRows_->setValue(1);
    full_ = new QRadioButton(QStringLiteral("Полное совпадение"), this);
    full_->setObjectName(QStringLiteral("RadioButton1"));
    full_->setChecked(true);
    partial_ = new QRadioButton(QStringLiteral("Частичное совпадение"), this);
    partial_->setObjectName(QStringLiteral("RadioButton2"));
    auto* search = new QPushButton(QStringLiteral("Поиск"), this);
    search->setObjectName(QStringLiteral("Button1"));
    connect(search, &QPushButton::clicked, this, guarded(this, &MultiSearchWindow::Button1Click));
    auto* help = new QPushButton(QStringLiteral("Справка"), this);
    help->setObjectName(QStringLiteral("Button2"));
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    auto* more = new QPushButton(QStringLiteral("..."), this);
    more->setObjectName(QStringLiteral("Button3"));
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* remove = menu_->addAction(QStringLiteral("Удалить все строки с найденными вхождениями"));
    remove->setObjectName(QStringLiteral("N1"));
    connect(remove, &QAction::triggered, this, guarded(this, &MultiSearchWindow::N1Click));
    connect(more, &QPushButton::clicked, this, [this] { menu_->popup(QCursor::pos()); });

    terms_ = new QPlainTextEdit(this);
    terms_->setObjectName(QStringLiteral("SynEdit1"));
    found_ = new QListWidget(this);
    found_->setObjectName(QStringLiteral("ListBox1"));
    // The delegate is parented to found_ and holds results_ by reference; both belong to this
    // window, so results_ outlives the delegate.
    found_->setItemDelegate(new FoundTermDelegate(results_, found_));
    onListClick(found_, [this] { ListBox1Click(); });
    foundLabel_ = new QLabel(QStringLiteral("Найдено"), this);
    foundLabel_->setObjectName(QStringLiteral("Label1"));
    rows_ = new QListWidget(this);
    rows_->setObjectName(QStringLiteral("ListBox2"));
    onListClick(rows_, [this] { ListBox2Click(); });
    rowsLabel_ = new QLabel(QStringLiteral("Найдено"), this);
    rowsLabel_->setObjectName(QStringLiteral("Label2"));

    auto* layout = new QGridLayout(this);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Столбец"), this));
    numbers->addWidget(column_);
    numbers->addWidget(new QLabel(QStringLiteral("Строк шапки"), this));
    numbers->addWidget(headerRows_);
    numbers->addStretch();
    numbers->addWidget(help);
    numbers->addWidget(more);
    auto* modes = new QHBoxLayout;
    modes->addWidget(full_);
    modes->addWidget(partial_);
    modes->addStretch();
    modes->addWidget(search);
    // The terms editor spans both grid rows at the left, and each list sits above its count label.
    // The terms and found-term columns stretch twice as much as the rows column.
    layout->addLayout(numbers, 0, 0, 1, 3);
    layout->addLayout(modes, 1, 0, 1, 3);
    layout->addWidget(terms_, 2, 0, 2, 1);
    layout->addWidget(found_, 2, 1);
    layout->addWidget(foundLabel_, 3, 1);
    layout->addWidget(rows_, 2, 2);
    layout->addWidget(rowsLabel_, 3, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
}

void MultiSearchWindow::showWindow()
{
    // A normal window, minimised by itself, comes back as it was.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    bringForward(this);
}

MultiSearchSettings MultiSearchWindow::settings() const
{
    return {column_->value(), headerRows_->value(), full_->isChecked(), terms_->toPlainText()};
}

void MultiSearchWindow::clearLists()
{
    found_->clear();
    rows_->clear();
}

void MultiSearchWindow::Button1Click()
{
    Sheets& model = window_.sheetModel();
    const StringGrid* SG = model.GETActiveStringGrid();
    if (!SG)
        return;
    // A failed search leaves both lists as they were.
    if (!MultiSearchInTable(*SG, model.GETActiveDataIndex(), settings(), results_))
        return;
    // On success both lists are emptied; the rows list stays empty until a term is clicked.
    clearLists();
    for (const MultiSearchEntry& entry : results_.t_SRData)
        found_->addItem(entry.term);
    foundLabel_->setText(QString::number(results_.t_SRData.size()));
}

void MultiSearchWindow::ListBox1Click()
{
    // With no current item, currentRow is -1. That, or an index past results_, leaves the rows
    // list empty.
    const int term = found_->currentRow();
    rows_->clear();
    if (term < 0 || term >= results_.t_SRData.size())
        return;
    for (int row : results_.t_SRData.at(term).rows)
        rows_->addItem(QString::number(row));
    rowsLabel_->setText(QString::number(rows_->count()));
    // The list was just refilled with no current row, so this goes straight to the term's first
    // row.
    ListBox2Click();
}

void MultiSearchWindow::ListBox2Click()
{
    // If there are rows but none is current, the first is chosen.
    if (rows_->count() == 0)
        return;
    if (rows_->currentRow() < 0)
        rows_->setCurrentRow(0);
    // The item text is the grid row number written by ListBox1Click.
    const int row = rows_->currentItem()->text().toInt();
    Sheets& model = window_.sheetModel();
    // The found rows are those of the searched sheet: a click goes there.
    StringGrid* SG = ListRows(results_.sheet, results_.taken).goToGrid(model);
    SheetView* view = window_.activeSheetView();
    if (!SG || !view)
        return;
    const int index = results_.sheet;
    QTableView* table = view->gridView();
    // Read before the selection moves anything, so the old top row decides the scroll.
    const int top = topRow(table), visible = visibleRowCount(table);
    // Only the top row moves: the view's own scroll to the new current cell (the row's last column)
    // would take the data columns out of sight.
    const bool autoScroll = table->hasAutoScroll();
    table->setAutoScroll(false);
    const bool selected = SelectMultiSearchRow(*SG, model.editor(index), index, results_, row);
    table->setAutoScroll(autoScroll);
    if (!selected)
        return;
    int newTop = top;
    // Keeps the row in view with one row to spare at the bottom. For example, with top 10 and
    // visible 20, row 35 exceeds 28, so newTop = 35 - 20 + 2 = 17 and row 35 is the 19th shown;
    // row 5 gives newTop 5.
    if (row > top + visible - 2)
        newTop = row - visible + 2;
    else if (row < top)
        newTop = row;
    // A new top outside 1 to rowCount - 1 leaves the view where it is.
    if (newTop != top && newTop >= 1 && newTop <= SG->rowCount() - 1)
        setTopRow(table, newTop);
    table->viewport()->update();
}

void MultiSearchWindow::N1Click()
{
    Sheets& model = window_.sheetModel();
    StringGrid* SG = model.GETActiveStringGrid();
    SheetView* view = window_.activeSheetView();
    const int index = model.GETActiveDataIndex();
    // Nothing happens without an active grid and view, or when the model refuses changes to this
    // sheet.
    if (!SG || !view || !model.mayChange(index))
        return;
    CellEditor* SE = model.editor(index);
    // Records the top row before deletion, to bring the scroll back afterwards.
    const int top = topRow(view->gridView());
    bool snapshotFailed = false;
    // The callback runs within DeleteMultiSearchRows. A failed snapshot sets the flag and returns
    // false; a taken one disables the cell editor and returns true.
    const RowDeletion deletion = DeleteMultiSearchRows(*SG, index, results_, [&] {
        if (!model.MakeSGSnapShot(*SG, model.twin(index), index)) {
            snapshotFailed = true;
            return false;
        }
        disableeditcelltext(SE);
        return true;
    });
    // Runs only when rows were written: the sheet is marked changed, the editor comes back with
    // the new grid, and the old top row is restored if it still lies above the last row.
    if (deletion.wrote) {
        model.markChanged(index);
        enableeditcelltext(SE, *SG);
        if (top < SG->rowCount())
            setTopRow(view->gridView(), top);
    }
    // The failed-snapshot message comes after the deletion call returns.
    if (snapshotFailed)
        host().message(kUndoCopyFailed);
    // Both lists are emptied only when no results remain.
    if (results_.t_SRData.isEmpty())
        clearLists();
    view->gridView()->viewport()->update();
}

}  // namespace korvel
