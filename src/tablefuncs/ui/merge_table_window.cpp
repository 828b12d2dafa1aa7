/*
 * Builds a window that keeps a second, added table in its own grid and merges it into the active
 * sheet by key columns and column mapping lines. The settings panel's widgets are read into one
 * TableMergeSettings snapshot, which merge() passes to mergeIntoActiveSheet along with callbacks
 * that move two gauges; running_ and setRunning keep the panel disabled for the length of a run.
 * Two header lists on the right show the column names of the active sheet and of the added table,
 * and colourHeaderLists marks the columns named in the mapping text. Changes to the key and header
 * spin boxes, and to the mapping line under the cursor, select the matching column in each grid.
 * The manual matching and header transfer windows hold a reference to the added grid, so they are
 * built after it exists and deleted before it.
 */
#include "tablefuncs/ui/merge_table_window.h"

#include "storage/ui/settings_bindings.h"
#include "tablefuncs/column_mapping.h"
#include "tablefuncs/ui/header_transfer_window.h"
#include "tablefuncs/ui/manual_matching_window.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"
#include "workbook/csv_reader.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/grid_model.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Every settings spin box is made here, passing the object name with 0, 777777777 and 1 on to
// spinBox.
QSpinBox* spin(QWidget* parent, const char* name)
{
    return spinBox(parent, name, 0, 777777777, 1);
}

// Both gauges are fed by the progress callbacks in merge(), and their values are shown against
// this 0–100 range.
QProgressBar* gauge(QWidget* parent, const char* name)
{
    auto* g = named(new QProgressBar(parent), name);
    g->setRange(0, 100);
    g->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: lime; }"));
    return g;
}

// Shared by the tooltip and the click message of ToolButton2, so one text describes the space key,
// double-click and arrow keys that eventFilter and the double-click connections handle.
const QString kListHelp = QStringLiteral(
    "Выделите нужные элементы слева и справа и нажмите пробел для создания соответствия из выбранных столбцов\n"
    "Нажмите двойной клик по элементу списков для установки ключевых столбцов\n"
    "Нажимайте стрелки влево и вправо для перехода к соседнему списку");

// An item data role of its own, so the mark stays apart from the display text that the delegate
// reads with index.data().
constexpr int kMarkRole = Qt::UserRole + 1;

// A header list item: its number, two spaces, ">  " while selected or focused (then bold), the name;
// a mapped column on lime.
class HeaderListDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole item itself, so the number and the marker exist only on screen and the item
    // text stays the bare column name. For example, row index 1 named "Цена" while selected is
    // drawn bold as "2  >  Цена".
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Focus alone is enough, so the item under the keyboard cursor gets the marker even when
        // it is not selected.
        const bool current = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // An item that never received the role reads as an empty QVariant, whose toInt() is 0, so
        // it is drawn unmarked.
        const bool marked = index.data(kMarkRole).toInt() == 1;
        // Saving and restoring the painter keeps this item's font and pen from carrying over to
        // the next item drawn with the same painter.
        painter->save();
        painter->fillRect(option.rect, marked ? QColor(Qt::green) : option.palette.base().color());
        QFont font = option.font;
        font.setBold(current);
        painter->setFont(font);
        painter->setPen(Qt::black);
        const QString text = QString::number(index.row() + 1) + QStringLiteral("  ") +
                             (current ? QStringLiteral(">  ") : QString()) + index.data().toString();
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        painter->restore();
    }
};

QListWidget* headerList(QWidget* parent, const char* name)
{
    auto* list = named(new QListWidget(parent), name);
    // The delegate is parented to the list, so it is deleted along with the list.
    list->setItemDelegate(new HeaderListDelegate(list));
    list->setUniformItemSizes(true);
    return list;
}

void fillList(QListWidget* list, const QStringList& names)
{
    // Clearing drops the items' marks as well, so each fill has to be followed by
    // colourHeaderLists, as refreshHeaderLists and followActiveSheet do.
    list->clear();
    list->addItems(names);
}

// Items past the end of `marks` get 0. For example, with 5 items and 3 marks, items 3 and 4 come
// out unmarked.
void applyMarks(QListWidget* list, const std::vector<int>& marks)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setData(kMarkRole, i < int(marks.size()) ? marks[std::size_t(i)] : 0);
    list->viewport()->update();
}

}  // namespace

// added_ starts as a 33 by 33 grid. The two child windows are created in the body, after added_ is
// built, because they keep a reference to it.
MergeTableWindow::MergeTableWindow(Sheets& model, TitleCompareSettingsWindow* form47, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), model_(model), form47_(form47), added_(33, 33)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("Добавить данные из другой таблицы"));
    ReNumerateColsAndRows(added_);
    form49_ = new ManualMatchingWindow(model_, added_, this);
    form64_ = new HeaderTransferWindow(model_, added_, this);

    addedModel_ = new GridModel(added_, this);
    addedView_ = named(new QTableView(this), "StringGrid1");
    addedView_->setModel(addedModel_);
    addedView_->verticalHeader()->setFixedWidth(50);
    addedView_->verticalHeader()->setDefaultSectionSize(addedView_->fontMetrics().height() + 6);
    // Mirrors the grid's own selection into the view. The grid counts rows and columns one higher
    // than the model indices, so Top 2 and Left 3 become model index (1, 2).
    connect(addedModel_, &GridModel::selectionSet, this, [this] {
        const GridRect r = added_.selection();
        addedView_->clearSelection();
        // An empty grid selection leaves the view with nothing selected.
        if (r.isEmpty())
            return;
        const QModelIndex topLeft = addedModel_->index(r.Top - 1, r.Left - 1);
        addedView_->selectionModel()->select(QItemSelection(topLeft, addedModel_->index(r.Bottom - 1, r.Right - 1)),
                                             QItemSelectionModel::ClearAndSelect);
        addedView_->scrollTo(topLeft);
    });

    settingsPanel_ = new QWidget(this);
    addedKey_ = spin(settingsPanel_, "SpinEdit1");
    mainKey_ = spin(settingsPanel_, "SpinEdit2");
    addedHeader_ = spin(settingsPanel_, "SpinEdit3");
    mainHeader_ = spin(settingsPanel_, "SpinEdit4");
    mapping_ = named(new QPlainTextEdit(settingsPanel_), "Memo1");
    mapping_->setMaximumHeight(90);
    appendToCells_ = named(new QCheckBox(QStringLiteral("Дозапись в ячейки"), settingsPanel_), "CheckBox1");
    separator_ = named(new QLineEdit(QStringLiteral(","), settingsPanel_), "Edit1");
    separator_->setMaximumWidth(60);
    prepend_ = named(new QCheckBox(QStringLiteral("Дозапись в начало"), settingsPanel_), "CheckBox2");
    prepend_->setToolTip(QStringLiteral("Дозаписывать данные не в конец ячеек, а в начало"));
    appendRows_ = named(new QCheckBox(QStringLiteral("Дозапись строк"), settingsPanel_), "CheckBox3");
    appendRows_->setToolTip(QStringLiteral("Дозаписывать не найденные по ключевому столбцу строки в конец таблицы"));
    highlight_ = named(new QCheckBox(QStringLiteral("Подсветка"), settingsPanel_), "CheckBox5");
    highlight_->setToolTip(QStringLiteral("Залить цветом затронутые ячейки"));
    // Unlike the other check boxes, this one has no settings binding below, so it starts checked
    // every time the window is built.
    highlight_->setChecked(true);
    exact_ = named(new QRadioButton(QStringLiteral("Полное соответствие"), settingsPanel_), "RadioButton1");
    titles_ = named(new QRadioButton(QStringLiteral("ASC"), settingsPanel_), "RadioButton2");
    // The group makes the two methods exclusive. Exact matching is checked first, and the radio
    // group binding further down may then apply the stored choice.
    auto* methodGroup = new QButtonGroup(this);
    methodGroup->addButton(exact_);
    methodGroup->addButton(titles_);
    exact_->setChecked(true);
    auto* ascSettings = named(new ClickableLabel(QStringLiteral("Настройка ASC"), settingsPanel_), "Label5");
    ascSettings->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    runButton_ = named(new QPushButton(QStringLiteral("Выполнить слияние"), settingsPanel_), "Button1");
    auto* loadButton = named(new QPushButton(QStringLiteral("Загрузить"), settingsPanel_), "Button2");
    loadButton->setToolTip(QStringLiteral(
        "Загрузить таблицу из файла (Ctrl+Click для загрузки файла с выбором кодировки и разделителей)"));
    auto* takeButton = named(new QPushButton(QStringLiteral("Получить"), settingsPanel_), "Button4");
    takeButton->setToolTip(QStringLiteral("Взять таблицу из открытой вкладки"));
    auto* manualButton = named(new QPushButton(QStringLiteral("Ручное сопоставление"), settingsPanel_), "Button5");
    auto* helpButton = named(new QPushButton(QStringLiteral("Справка"), settingsPanel_), "Button3");

    auto* settings = new QGridLayout(settingsPanel_);
    settings->addWidget(new QLabel(QStringLiteral("Ключевые столбцы для объединения"), settingsPanel_), 0, 0);
    settings->addWidget(addedKey_, 0, 1);
    settings->addWidget(mainKey_, 0, 2);
    settings->addWidget(new QLabel(QStringLiteral("Количество строк шапки CSV"), settingsPanel_), 1, 0);
    settings->addWidget(addedHeader_, 1, 1);
    settings->addWidget(mainHeader_, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("Метод сопоставления товаров по ключевому столбцу"), settingsPanel_),
                        2, 0);
    auto* methods = new QHBoxLayout;
    methods->addWidget(exact_);
    methods->addWidget(titles_);
    methods->addWidget(ascSettings);
    methods->addStretch();
    settings->addLayout(methods, 2, 1, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("Соответствия столбцов"), settingsPanel_), 0, 3);
    settings->addWidget(mapping_, 1, 3, 3, 1);
    auto* appending = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{appendToCells_, separator_, prepend_, appendRows_, highlight_})
        appending->addWidget(w);
    appending->addStretch();
    settings->addLayout(appending, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{runButton_, loadButton, takeButton, manualButton, helpButton})
        buttons->addWidget(w);
    buttons->addStretch();
    settings->addLayout(buttons, 4, 0, 1, 4);

    progressPanel_ = new QWidget(this);
    addedGauge_ = gauge(progressPanel_, "Gauge1");
    mainGauge_ = gauge(progressPanel_, "Gauge2");
    auto* stopButton = named(new QPushButton(QStringLiteral("Остановить"), progressPanel_), "Button6");
    auto* progress = new QHBoxLayout(progressPanel_);
    progress->addWidget(addedGauge_, 1);
    progress->addWidget(mainGauge_, 1);
    progress->addWidget(stopButton);
    progressPanel_->hide();

    auto* listsPanel = new QWidget(this);
    mainList_ = headerList(listsPanel, "ListBox1");
    addedList_ = headerList(listsPanel, "ListBox2");
    for (QListWidget* list : {mainList_, addedList_})
        list->installEventFilter(this);
    auto* refresh = named(new QToolButton(listsPanel), "ToolButton1");
    refresh->setText(QStringLiteral("↻"));
    refresh->setToolTip(QStringLiteral("Обновить данные"));
    auto* listHelp = named(new QToolButton(listsPanel), "ToolButton2");
    listHelp->setText(QStringLiteral("?"));
    listHelp->setToolTip(kListHelp);
    auto* transfer = named(new QToolButton(listsPanel), "ToolButton3");
    transfer->setText(QStringLiteral("⇄"));
    transfer->setToolTip(QStringLiteral("Вставка заголовков столбцов и создание соответствий"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(refresh);
    tools->addWidget(listHelp);
    tools->addWidget(transfer);
    tools->addStretch();
    // Each list takes half of the panel's width.
    auto* lists = new QHBoxLayout;
    lists->addWidget(mainList_, 1);
    lists->addWidget(addedList_, 1);
    auto* right = new QVBoxLayout(listsPanel);
    right->addLayout(tools);
    right->addLayout(lists, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(settingsPanel_);
    left->addWidget(addedView_, 1);
    left->addWidget(progressPanel_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addWidget(listsPanel, 1);
    resize(1100, 460);

    // The merge runs through guarded, like the other actions that touch the tables. The summary is
    // shown only when merge() returned a result.
    connect(runButton_, &QPushButton::clicked, this, guarded([this] {
        if (const std::optional<TableMergeResult> result = merge())
            host().message(tableMergeSummary(*result));
    }));
    // Only sets the shared stop flag. The merge itself is not called from here.
    connect(stopButton, &QPushButton::clicked, this, [] { t_MainGaugeStop = true; });
    // Ctrl is read at the moment of the click. The empty file name makes loadAddedTable ask for a
    // file.
    connect(loadButton, &QPushButton::clicked, this, guarded([this] { loadAddedTable({}, IsTheKeyCtrlDown()); }));
    connect(takeButton, &QPushButton::clicked, this, guarded(this, &MergeTableWindow::takeActiveSheet));
    connect(manualButton, &QPushButton::clicked, this, [this] { bringForward(form49_); });
    connect(helpButton, &QPushButton::clicked, this, &sayNoHelpPages);
    connect(ascSettings, &ClickableLabel::clicked, this, [this] {
        if (form47_)
            form47_->showWindow();
    });
    connect(refresh, &QToolButton::clicked, this, guarded(this, &MergeTableWindow::refreshHeaderLists));
    connect(listHelp, &QToolButton::clicked, this, [] { host().message(kListHelp); });
    connect(transfer, &QToolButton::clicked, this, &MergeTableWindow::showHeaderTransfer);
    // Spin boxes hold 1-based column numbers, so double-clicking the third item sets 3. The
    // valueChanged connections below then select that column.
    connect(mainList_, &QListWidget::itemDoubleClicked, this,
            guarded([this](QListWidgetItem* item) { mainKey_->setValue(mainList_->row(item) + 1); }));
    connect(addedList_, &QListWidget::itemDoubleClicked, this,
            guarded([this](QListWidgetItem* item) { addedKey_->setValue(addedList_->row(item) + 1); }));
    // The header count moves the first selected row, so the header spin box re-selects the key
    // column as well.
    for (QSpinBox* s : {addedKey_, addedHeader_})
        connect(s, &QSpinBox::valueChanged, this, [this] { selectKeyColumn(false); });
    for (QSpinBox* s : {mainKey_, mainHeader_})
        connect(s, &QSpinBox::valueChanged, this, [this] { selectKeyColumn(true); });
    // Both signals are connected because the line under the cursor decides which columns are
    // selected. Moving between lines re-selects even when the text is unchanged.
    connect(mapping_, &QPlainTextEdit::textChanged, this, &MergeTableWindow::selectPlacedColumns);
    connect(mapping_, &QPlainTextEdit::cursorPositionChanged, this, &MergeTableWindow::selectPlacedColumns);
    // Transferred lines replace the mapping in both this window and Form49. The lists are then
    // refilled and recoloured, and the transfer window is filled again.
    connect(form64_, &HeaderTransferWindow::transferred, this, [this](const QString& lines) {
        mapping_->setPlainText(lines);
        form49_->setMapping(lines);
        refreshHeaderLists();
        showHeaderTransfer();
    });
    closeOnEscape(this, "Esc");

    // Every input except the highlight box keeps its value under these settings keys.
    bindPlainText(QStringLiteral("F41_M1"), mapping_);
    bindLineEdit(QStringLiteral("F41_E1"), separator_);
    bindRadioGroup(QStringLiteral("F41_RB1"), {exact_, titles_});
    bindSpinBox(QStringLiteral("F41_SPIN1"), addedKey_);
    bindSpinBox(QStringLiteral("F41_SPIN2"), mainKey_);
    bindSpinBox(QStringLiteral("F41_SPIN3"), addedHeader_);
    bindSpinBox(QStringLiteral("F41_SPIN4"), mainHeader_);
    bindCheck(QStringLiteral("F41_CB1"), appendToCells_);
    bindCheck(QStringLiteral("F41_CB2"), prepend_);
    bindCheck(QStringLiteral("F41_CB3"), appendRows_);
}

MergeTableWindow::~MergeTableWindow()
{
    // These read the added table, which goes with this object's members before its children.
    delete form49_;
    delete form64_;
    // The view is deleted before the model it shows.
    delete addedView_;
    delete addedModel_;
}

TableMergeSettings MergeTableWindow::settings() const
{
    // A snapshot of the widgets at call time. ASC settings are copied only when a settings window
    // was given, otherwise s.asc keeps its default.
    TableMergeSettings s;
    s.addedKeyColumn = addedKey_->value();
    s.mainKeyColumn = mainKey_->value();
    s.addedHeaderRows = addedHeader_->value();
    s.mainHeaderRows = mainHeader_->value();
    s.mapping = mapping_->toPlainText();
    s.appendToCells = appendToCells_->isChecked();
    s.prependToCells = prepend_->isChecked();
    s.separator = separator_->text();
    s.appendRows = appendRows_->isChecked();
    s.highlight = highlight_->isChecked();
    s.byTitles = titles_->isChecked();
    if (form47_)
        s.asc = form47_->settings();
    return s;
}

void MergeTableWindow::setRunning(bool running)
{
    // The gauges are reset to 0 both when a run starts and when it ends. The progress panel is
    // shown only during a run.
    running_ = running;
    // The added table and the settings stay as they are while the merge reads them.
    settingsPanel_->setEnabled(!running);
    addedGauge_->setValue(0);
    mainGauge_->setValue(0);
    progressPanel_->setVisible(running);
}

std::optional<TableMergeResult> MergeTableWindow::merge()
{
    // Both checks must pass, otherwise nothing changes and std::nullopt is returned.
    if (!runMayStart(running_) || !progressRunMayStart())
        return std::nullopt;
    // The settings are read before the panel is disabled, so the merge works on this copy.
    const TableMergeSettings s = settings();
    setRunning(true);
    TableMergeProgress progress;
    progress.addedRows = [this](int p) { addedGauge_->setValue(p); };
    progress.mainRows = [this](int p) { mainGauge_->setValue(p); };
    const std::optional<TableMergeResult> result = mergeIntoActiveSheet(model_, added_, s, progress);
    // The window leaves the running state before the optional grid repaint, and the result is
    // returned whether or not a merge result was produced.
    setRunning(false);
    if (repaintGrid_)
        repaintGrid_();
    return result;
}

void MergeTableWindow::loadAddedTable(const QString& file, bool ask)
{
    if (!runMayStart(running_) || !progressRunMayStart())
        return;
    // An empty `file` opens a file chooser, and cancelling it, which gives an empty name, ends the
    // load.
    const QString name = file.isEmpty() ? host().chooseOpenFile(QStringLiteral("Загрузить CSV"), kLoadFileFilter) : file;
    if (name.isEmpty())
        return;
    // Without a load-options callback the default csvOptions() are used and `ask` has no effect.
    const CsvOptions options = loadOptions_ ? loadOptions_(ask) : csvOptions();
    LoadCSVFileToaStringGrid(name, options.loadEncoding, options.loadSeparator, options.loadContainer, added_);
    // The added table's columns may have changed, so both header lists are refilled and
    // recoloured.
    refreshHeaderLists();
}

void MergeTableWindow::takeActiveSheet()
{
    const StringGrid* active = model_.GETActiveStringGrid();
    // Nothing happens while a merge runs or when no sheet is active.
    if (!runMayStart(running_) || !active)
        return;
    {
        // The braces end the GridUpdate before the view is scrolled. Rows are copied from 1
        // upward, leaving row 0 out, and ReNumerateColsAndRows runs after the copy.
        GridUpdate update(added_);
        added_.setSize(active->colCount(), active->rowCount());
        for (int row = 1; row < active->rowCount(); ++row)
            added_.setRowCells(row, active->rowCells(row));
        ReNumerateColsAndRows(added_);
        ClearSGSelection(added_);
    }
    addedView_->scrollToTop();
    addedView_->scrollTo(addedModel_->index(0, 0));
}

void MergeTableWindow::refreshHeaderLists()
{
    fillMainList();
    fillList(addedList_, columnHeaderNames(added_));
    colourHeaderLists();
}

// Records which sheet the list came from, or -1 when no sheet is active, so followActiveSheet
// stays idle until a fill has found a sheet.
void MergeTableWindow::fillMainList()
{
    const StringGrid* active = model_.GETActiveStringGrid();
    mainListSheet_ = active ? model_.GETActiveDataIndex() : -1;
    fillList(mainList_, active ? columnHeaderNames(*active) : QStringList());
}

// For example, if the list was filled from sheet 2 and sheet 4 becomes active, the list is
// refilled from sheet 4 and recoloured. If sheet 2 is still active, or the list was never filled,
// nothing happens.
void MergeTableWindow::followActiveSheet()
{
    if (mainListSheet_ < 0 || mainListSheet_ == model_.GETActiveDataIndex())
        return;
    fillMainList();
    colourHeaderLists();
}

void MergeTableWindow::colourHeaderLists()
{
    // The list sizes are passed in so that each mark vector can line up with its list's rows.
    MappedColumnMarks marks = mappedColumnMarks(mapping_->toPlainText(), mainList_->count(), addedList_->count());
    t_F41LB1Colors = std::move(marks.main);
    t_F41LB2Colors = std::move(marks.added);
    applyMarks(mainList_, t_F41LB1Colors);
    applyMarks(addedList_, t_F41LB2Colors);
}

void MergeTableWindow::addSelectedMapping()
{
    const int main = mainList_->currentRow();
    const int added = addedList_->currentRow();
    // Each list needs a current row that is also selected, so a focused but unselected item adds
    // nothing.
    if (main < 0 || added < 0 || !mainList_->item(main)->isSelected() || !addedList_->item(added)->isSelected())
        return;
    // The added column comes first and both are 1-based. For example, main row 0 with added row 4
    // gives columnMappingLine(5, 1).
    mapping_->appendPlainText(columnMappingLine(added + 1, main + 1));
    colourHeaderLists();
}

void MergeTableWindow::showHeaderTransfer()
{
    // All the filling is done by the transfer window's fill().
    form64_->fill();
}

namespace {

// Selects rows first..last of column `col`; a column outside the grid clears the selection.
void selectColumn(StringGrid& SG, int col, int first, int last)
{
    // A column below 1 or at or past colCount, or a first row at or past rowCount, clears the
    // selection. Otherwise the bottom is max(first, last) capped at the last row. With rowCount
    // 10, first 3 and last 20 this selects rows 3 to 9, and first 5 with last 2 selects row 5
    // only.
    if (col < 1 || col >= SG.colCount() || first >= SG.rowCount())
        ClearSGSelection(SG);
    else
        SG.setSelection({col, first, col, std::min(std::max(first, last), SG.rowCount() - 1)});
}

}  // namespace

void MergeTableWindow::selectKeyColumn(bool main)
{
    // Selection follows the spin boxes only while the window is shown and no merge runs.
    if (!isVisible() || running_)
        return;
    if (!main) {
        // Data starts below the header. For example, a header count of 1 starts the key column's
        // selection at row 2.
        selectColumn(added_, addedKey_->value(), addedHeader_->value() + 1, GETLastRow(added_));
        return;
    }
    StringGrid* grid = model_.GETActiveStringGrid();
    if (!grid)
        return;
    selectColumn(*grid, mainKey_->value(), mainHeader_->value() + 1, GETLastRow(*grid));
    // Called with the active sheet's editor after that sheet's selection has changed.
    enableeditcelltext(model_.editor(model_.GETActiveDataIndex()), *grid);
}

void MergeTableWindow::selectPlacedColumns()
{
    // The marks are updated even while hidden or running. Only the selection below waits for those
    // conditions.
    colourHeaderLists();
    if (!isVisible() || running_)
        return;
    // Only the line under the cursor is read. A line that does not parse falls back to a
    // default-built ColumnMapping.
    const std::optional<ColumnMapping> m = readColumnMapping(mapping_->textCursor().block().text());
    const ColumnMapping columns = m.value_or(ColumnMapping{});
    // The whole column is selected, header rows included, from row 1 to the last row.
    selectColumn(added_, columns.added, 1, added_.rowCount() - 1);
    if (StringGrid* grid = model_.GETActiveStringGrid()) {
        selectColumn(*grid, columns.main, 1, grid->rowCount() - 1);
        enableeditcelltext(model_.editor(model_.GETActiveDataIndex()), *grid);
    }
}

bool MergeTableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the list from also handling the arrow key. Right moves from the
        // main list to the added list, and Left moves back.
        if (watched == mainList_ && key == Qt::Key_Right) {
            addedList_->setFocus();
            return true;
        }
        if (watched == addedList_ && key == Qt::Key_Left) {
            mainList_->setFocus();
            return true;
        }
        // Space in either list makes a mapping line from the two selected items.
        if ((watched == mainList_ || watched == addedList_) && key == Qt::Key_Space) {
            addSelectedMapping();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MergeTableWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The placement runs only on the first show, so later shows keep wherever the user moved the
    // window.
    if (placed_)
        return;
    placed_ = true;
    // At the bottom of the screen's work area, placed before the window manager maps the window.
    placeFrameBy(this, [this] {
        // A 27 px margin on the left and bottom, and the width reduced by 53. For example, a work
        // area at 0,0 sized 1920×1040 with a frame height of 500 gives QRect(27, 513, 1867, 500).
        const QRect area = workArea(this);
        const int frameHeight = expectedFrame(this).height();
        return QRect(area.left() + 27, area.top() + area.height() - frameHeight - 27, area.width() - 53, frameHeight);
    });
}

}  // namespace korvel
