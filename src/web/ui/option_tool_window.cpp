/*
 * Runs the option tool Form29 over one sheet. GET lists that sheet's column headings, from the
 * SpinEdit1 column on, in ListBox2 beside attribute names read from an admin page in ListBox1, and
 * colours both by how the names match. Choosing a heading loads its column's cell values into
 * ListBox5, which are checked against options pasted into ListBox3 in the mode of the radio
 * buttons. Heading assignment, column deletion, value deletion or replacement through Form6 and
 * the SynEdit1 rule run change the grid only while the sheet remembered at GET is active. All of
 * them share the heading-to-column table and the cached offset that GET sets.
 */
#include "web/ui/option_tool_window.h"

#include "web/ui/option_values_window.h"
#include "web/ui/product_list_delegate.h"
#include "workbook/cell_editor.h"
#include "workbook/command_guard.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include "tablefuncs/table_run.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

// Item colours: green for a match, orange for a partial match, and red, in value and heading lists
// only, for any other code.
const QColor kGreen(0, 128, 0);
const QColor kOrange(255, 128, 0);
const QColor kRed(255, 0, 0);

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The single chosen item of a list: its current item when that is selected; -1 otherwise.
int chosenItem(const QListWidget* list)
{
    const int row = list->currentRow();
    // With extended selection the current item can be left unselected after a Ctrl+click, so only
    // a selected current item counts; with several selected, the current one is the one taken.
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

// Wraps a value in double quotes for confirmation prompts, so an empty value or one with edge
// spaces stays visible.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

OptionToolWindow::OptionToolWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      model_(model),
      form6_(new OptionValuesWindow(this))
{
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("Работа с опциями товаров"));
    closeOnEscape(this, "Action1");
    auto* layout = new QVBoxLayout(this);
    // Narrow margins: the rule shortcuts' line just fits the window's 435 pixels.
    layout->setContentsMargins(6, 6, 6, 6);
    // The lists sit above the rules editor in a vertical splitter that takes all spare height.
    layout->addWidget(buildTop());
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildLists());
    splitter->addWidget(buildRules());
    layout->addWidget(splitter, 1);
    resize(435, 556);
    // Only the first show places the window: its frame goes to (23, 100) at the size expected for
    // this window.
    placeFrameWhenFirstShown(this, [this] { return QRect(QPoint(23, 100), expectedFrame(this).size()); });
    // Runs last because it connects signals of the lists and of Form6, which must exist by then.
    connectControls();
}

QWidget* OptionToolWindow::buildTop()
{
    auto* top = new QWidget(this);
    // The two result lines above the controls, so that the bar fits the window's width.
    auto* bar = new QVBoxLayout(top);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* results = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    bar->addLayout(results);
    bar->addLayout(row);
    // Label7 takes the validity count and colour from checkValidity; Label1 is where every search
    // edit and right-click highlight reports.
    label7_ = named(new QLabel(QStringLiteral("Валидность столбца"), top), "Label7");
    label1_ = named(new QLabel(QStringLiteral("Найдено"), top), "Label1");
    auto* help = named(new QToolButton(top), "Image1");
    help->setText(QStringLiteral("?"));
    connect(help, &QToolButton::clicked, this, &sayNoHelpPages);
    spinEdit1_ = named(new QSpinBox(top), "SpinEdit1");
    // SpinEdit1 is the first grid column that GET lists, 11 by default; GET copies it to
    // t_SE1CachedValue, so a later change has no effect until the next GET.
    spinEdit1_->setRange(1, 777777777);
    spinEdit1_->setValue(11);
    auto* get = named(new QPushButton(QStringLiteral("GET"), top), "Button1");
    auto* del = named(new QPushButton(QStringLiteral("Del"), top), "Button7");
    auto* assign = named(new QPushButton(QStringLiteral(">"), top), "Button2");
    for (QPushButton* button : {get, del, assign})
        button->setMaximumWidth(48);
    results->addWidget(label7_);
    results->addWidget(label1_, 1);
    row->addStretch();
    row->addWidget(help);
    row->addWidget(spinEdit1_);
    row->addWidget(get);
    row->addWidget(del);
    row->addWidget(assign);
    connect(get, &QPushButton::clicked, this, guarded(this, &OptionToolWindow::listColumns));
    connect(del, &QPushButton::clicked, this, guarded(this, &OptionToolWindow::deleteColumn));
    connect(assign, &QPushButton::clicked, this, guarded(this, &OptionToolWindow::assignHeading));

    // Commands the preview and Form6 press.
    const std::pair<const char*, std::function<void()>> hidden[] = {
        {"Button5", [this] { compareNames(); }},
        {"Button6", [this] { checkValidity(); }},
        {"Button3", [this] { loadColumnValues(); }},
        {"Button9", [this] { reloadAfterValueChange(); }},
    };
    // Each hidden button exists only to be found by its object name and clicked; its command runs
    // through guarded like the visible ones.
    for (const auto& [name, command] : hidden) {
        auto* button = named(new QPushButton(top), name);
        button->hide();
        connect(button, &QPushButton::clicked, this, guarded(command));
    }
    return top;
}

QListWidget* OptionToolWindow::makeList(const char* name)
{
    auto* list = named(new QListWidget(this), name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Uniform sizes let the view skip measuring each item, which keeps long value lists quick to
    // fill.
    list->setUniformItemSizes(true);
    list->setItemDelegate(new ProductListDelegate({{2, QColor(Qt::black), Qt::DisplayRole}}, list));
    // With no context menu, the right press reaches the event filter, which uses it for word
    // highlighting.
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse presses arrive at the viewport and key presses at the list itself, so both are
    // filtered.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    return list;
}

QWidget* OptionToolWindow::buildLists()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    listBox1_ = makeList("ListBox1");
    listBox2_ = makeList("ListBox2");
    listBox3_ = makeList("ListBox3");
    listBox5_ = makeList("ListBox5");
    const std::pair<const char*, QListWidget*> searches[] = {
        {"Edit1", listBox1_}, {"Edit2", listBox2_}, {"Edit3", listBox3_}, {"Edit4", listBox5_}};
    // Edit1 to Edit4 search ListBox1, ListBox2, ListBox3 and ListBox5 in that order; the edit
    // names do not follow the list numbers.
    QLineEdit* edits[4];
    for (int i = 0; i < 4; ++i) {
        edits[i] = named(new QLineEdit(panel), searches[i].first);
        QListWidget* list = searches[i].second;
        const auto search = [this, edit = edits[i], list] { SearchToLB(edit->text(), list, label1_); };
        // textEdited fires only on typing, not on programmatic text changes; Enter runs the same
        // search again.
        connect(edits[i], &QLineEdit::textEdited, this, search);
        connect(edits[i], &QLineEdit::returnPressed, this, search);
    }
    grid->addWidget(edits[0], 0, 0);
    grid->addWidget(edits[1], 0, 1);
    grid->addWidget(listBox1_, 1, 0);
    grid->addWidget(listBox2_, 1, 1);

    auto* pasteOptions = named(new QPushButton(QStringLiteral("Вставить опции из буфера"), panel), "Button4");
    connect(pasteOptions, &QPushButton::clicked, this, guarded(this, &OptionToolWindow::pasteOptions));
    auto* refresh = named(new ClickableLabel(QStringLiteral("Обновить"), panel), "Label5");
    connect(refresh, &ClickableLabel::clicked, this, [this] { loadColumnValues(); });
    auto* modesRow = new QHBoxLayout;
    modesRow->addWidget(refresh);
    // The array order sets mode(): modes_[0] is RadioButton1 (whole values), modes_[1]
    // RadioButton4 (comma lists), modes_[2] RadioButton2 (integers) and modes_[3] RadioButton3
    // (decimals); each click re-checks validity.
    const std::pair<const char*, const char*> modes[] = {
        {"RadioButton1", "С1"}, {"RadioButton4", "С2"}, {"RadioButton2", "I"}, {"RadioButton3", "F"}};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        modes_[i] = named(new QRadioButton(QString::fromUtf8(modes[i].second), panel), modes[i].first);
        group->addButton(modes_[i]);
        modesRow->addWidget(modes_[i]);
        connect(modes_[i], &QRadioButton::clicked, this, &OptionToolWindow::checkValidity);
    }
    modes_[0]->setChecked(true);
    grid->addWidget(pasteOptions, 2, 0);
    grid->addLayout(modesRow, 2, 1);
    grid->addWidget(edits[2], 3, 0);
    grid->addWidget(edits[3], 3, 1);
    grid->addWidget(listBox3_, 4, 0);
    grid->addWidget(listBox5_, 4, 1);
    return panel;
}

QWidget* OptionToolWindow::buildRules()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    synEdit1_ = named(new QsciScintilla(panel), "SynEdit1");
    setupHtmlEditor(synEdit1_, 2);
    auto* shortcuts = new QHBoxLayout;
    shortcuts->setSpacing(4);
    const std::pair<const char*, const char*> labels[] = {{"Label2", "+|"},
                                                          {"Label3", "Точная замена"},
                                                          {"Label4", "Оставить только числа и точки"},
                                                          {"Label6", "Пересчет чисел"}};
    for (const auto& [name, text] : labels) {
        auto* label = named(new ClickableLabel(QString::fromUtf8(text), panel), name);
        shortcuts->addWidget(label);
        connect(label, &ClickableLabel::clicked, this, [this, name = QLatin1String(name)] {
            if (name == QLatin1String("Label2")) {
                synEdit1_->insert(QStringLiteral("|"));
            } else if (name == QLatin1String("Label3")) {
                synEdit1_->setText(QStringLiteral("{textstart}{textend}|"));
                synEdit1_->setCursorPosition(0, 11);
            } else if (name == QLatin1String("Label4")) {
                synEdit1_->setText(QStringLiteral("[PURGE]|[NUMBERS]."));
            } else {
                // Label6 asks for a price recalculation of the remembered heading index plus the
                // cached offset, e.g. heading 2 with SpinEdit1 at 11 gives column 13; it returns
                // early and leaves the focus where it is.
                emit priceRecalcRequested(t_F29LB5ParentItemIndex + t_SE1CachedValue, 2);
                return;
            }
            synEdit1_->setFocus();
        });
    }
    shortcuts->addStretch();
    // Kept as a member so runRules can disable it for the length of the run.
    button8_ = named(new QPushButton(QStringLiteral("Заменить"), panel), "Button8");
    connect(button8_, &QPushButton::clicked, this, guarded(this, &OptionToolWindow::runRules));
    auto* editorRow = new QHBoxLayout;
    editorRow->addWidget(synEdit1_, 1);
    editorRow->addWidget(button8_, 0, Qt::AlignTop);
    layout->addLayout(shortcuts);
    layout->addLayout(editorRow, 1);
    return panel;
}

void OptionToolWindow::connectControls()
{
    connect(listBox1_, &QListWidget::itemDoubleClicked, this, guarded([this](QListWidgetItem* item) {
        // ListBox1 item i and its admin link t_F29_LB1Data[i] are filled together; the bound check
        // keeps a double-click from reading past the links.
        const int i = listBox1_->row(item);
        if (i >= 0 && i < t_F29_LB1Data.size())
            emit attributePageRequested(t_F29_LB1Data[i]);
    }));
    // The values must be loaded before checkValidity, which compares ListBox5 against the options.
    connect(listBox2_, &QListWidget::itemDoubleClicked, this, guarded([this] {
        loadColumnValues();
        checkValidity();
        LoadeditCelltext2();
    }));
    // A click on a value moves the grid's current cell to that value's row.
    onListClick(listBox5_, [this] { followGrid(listBox5_->currentRow()); });
    connect(form6_, &OptionValuesWindow::addRequested, this, guarded(this, &OptionToolWindow::addChosenValue));
    connect(form6_, &OptionValuesWindow::deleteRequested, this, guarded(this, &OptionToolWindow::deleteChosenValue));
    connect(form6_, &OptionValuesWindow::replaceRequested, this, guarded(this, &OptionToolWindow::replaceChosenValue));
}

bool OptionToolWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QListWidget* lists[] = {listBox1_, listBox2_, listBox3_, listBox5_};
    // Right-click highlight pairs: ListBox1 with ListBox2 (attributes and headings), and ListBox3
    // with ListBox5 (options and values).
    QListWidget* partners[] = {listBox2_, listBox1_, listBox5_, listBox3_};
    for (int i = 0; i < 4; ++i) {
        if (watched == lists[i]->viewport() && event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            ListBox12WordHighLight(const_cast<QListWidget*>(lists[i]), partners[i], label1_);
            // The press is consumed, so a right click never changes the selection.
            return true;
        }
    }
    // Right arrow on the heading or value list jumps to the next item that its colour codes mark
    // as failing, in place of the default key handling.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right) {
        if (watched == listBox2_) {
            selectNextFailing(listBox2_, t_F29_LB2ColorData);
            return true;
        }
        if (watched == listBox5_) {
            selectNextFailing(listBox5_, t_F29_LB5ColorData);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

StringGrid* OptionToolWindow::toolGrid()
{
    // Cell-changing commands call this first and go on only while the sheet remembered at GET is
    // the active one, so edits never land on another sheet's columns.
    StringGrid* grid = model_.grid(sheet_);
    if (grid && model_.t_ActiveDataEntryIndex() == sheet_)
        return grid;
    host().message(
        QStringLiteral("Перейдите к таблице, столбцы которой получены в инструменте, либо снова "
                       "получите столбцы (GET)."));
    return nullptr;
}

OptionCheckMode OptionToolWindow::mode() const
{
    if (modes_[1]->isChecked())
        return OptionCheckMode::CommaLists;
    if (modes_[2]->isChecked())
        return OptionCheckMode::Integers;
    if (modes_[3]->isChecked())
        return OptionCheckMode::Decimals;
    return OptionCheckMode::WholeValues;
}

void OptionToolWindow::paintCodes(QListWidget* list, const QVector<int>& codes, bool attributeColours)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // A list longer than its codes (codes from an earlier check) gives its extra items code
        // -1, which paints no colour.
        const int code = i < codes.size() ? codes[i] : -1;
        QBrush brush;
        if (attributeColours) {
            if (code == kMatch || code == kBothMatches)
                brush = kGreen;
            else if (code == kPartialMatch)
                brush = kOrange;
        } else if (code >= 0) {
            // In value and heading lists a negative code stays uncoloured, and any non-negative
            // code that is neither a match nor a partial match is red.
            brush = code == kMatch ? kGreen : (code == kPartialMatch ? kOrange : kRed);
        }
        // An empty brush clears any colour left from an earlier check.
        item->setBackground(brush);
        // The half mark is drawn only on attribute-side items whose code is kBothMatches.
        item->setData(ProductListDelegate::kHalfMarkRole, attributeColours && code == kBothMatches);
    }
}

void OptionToolWindow::readAttributePage(const QString& html, bool append)
{
    showOnScreen(this);
    // Replacing drops the old names together with their links, so the two stay index-aligned;
    // appending keeps both.
    if (!append) {
        listBox1_->clear();
        t_F29_LB1Data.clear();
    }
    for (const AdminAttribute& attribute : attributeListFromAdminPage(html)) {
        t_F29_LB1Data << attribute.link;
        listBox1_->addItem(attribute.name);
    }
    compareNames();
    // A fresh page also relists the columns, so the names are compared with the current sheet's
    // headings; appended pages keep the listing.
    if (!append)
        listColumns();
}

void OptionToolWindow::listColumns()
{
    listBox2_->clear();
    t_F29_LB2Data.clear();
    // The offset and the sheet are fixed here and used by every later command until the next GET.
    t_SE1CachedValue = spinEdit1_->value();
    // With no active grid, sheet_ becomes -1 and the heading list stays empty.
    sheet_ = model_.GETActiveStringGrid() ? model_.t_ActiveDataEntryIndex() : -1;
    if (const StringGrid* grid = model_.grid(sheet_)) {
        const ColumnHeadings headings = listColumnHeadings(*grid, t_SE1CachedValue);
        // headings.columns[k] is the grid column of heading item k.
        t_F29_LB2Data = headings.columns;
        listBox2_->addItems(headings.headings);
    }
    compareNames();
    // Values of the previous listing no longer belong to any heading, so they are dropped before
    // the check runs.
    listBox5_->clear();
    checkValidity();
}

void OptionToolWindow::compareNames()
{
    const NameComparison result = compareAttributeNames(itemTexts(listBox1_), itemTexts(listBox2_));
    t_F29_LB1ColorData = result.attributeCodes;
    t_F29_LB2ColorData = result.headingCodes;
    paintCodes(listBox1_, t_F29_LB1ColorData, true);
    paintCodes(listBox2_, t_F29_LB2ColorData, false);
}

void OptionToolWindow::assignHeading()
{
    const int i = chosenItem(listBox1_);
    const int k = chosenItem(listBox2_);
    // Both lists need one chosen item and the GET sheet must be active; otherwise only the colours
    // are refreshed.
    if (i >= 0 && k >= 0 && toolGrid()) {
        const QString name = listBox1_->item(i)->text();
        // The column is the heading index plus the cached offset: heading 0 with SpinEdit1 at 11
        // writes row 1 of column 11.
        const int column = k + t_SE1CachedValue;
        model_.changeActiveSheet([&](StringGrid& SG) {
            // A column past the grid's end is skipped without a message.
            if (column < SG.colCount())
                SG.setCell(column, 1, name);
        });
        listBox2_->item(k)->setText(name);
    }
    compareNames();
}

void OptionToolWindow::deleteColumn()
{
    const int k = chosenItem(listBox2_);
    if (k < 0) {
        host().message(QStringLiteral("Сначала выделите нужный столбец для удаления. Спасибо =)"));
        return;
    }
    StringGrid* grid = toolGrid();
    if (!grid)
        return;
    const int column = k + t_SE1CachedValue;
    // The prompt shows the heading in row 1 of the column.
    if (!host().confirm(QStringLiteral("Пожалуйста, подтвердите удаление столбца ") + grid->cell(column, 1)))
        return;
    model_.changeActiveSheet([column](StringGrid& SG) { DeleteSGColumn(SG, column); });
    // Deleting shifts every later column left, so the headings and their column table are rebuilt.
    listColumns();
    listBox5_->clear();
}

int OptionToolWindow::chosenColumn() const
{
    // Gives -1 when the heading list was rebuilt with fewer items than the remembered index.
    return t_F29LB5ParentItemIndex < t_F29_LB2Data.size() ? t_F29_LB2Data[t_F29LB5ParentItemIndex] : -1;
}

bool OptionToolWindow::loadColumnValues()
{
    // The value list empties even when the load fails, so old values never stand for another
    // column.
    listBox5_->clear();
    const int k = chosenItem(listBox2_);
    if (k < 0 || k >= t_F29_LB2Data.size())
        return false;
    StringGrid* grid = toolGrid();
    if (!grid)
        return false;
    // Remembered before the range check; chosenColumn, the Label6 recalculation and
    // reloadAfterValueChange all use it.
    t_F29LB5ParentItemIndex = k;
    const int column = t_F29_LB2Data[k];
    if (column >= grid->colCount()) {
        host().message(QStringLiteral("Ошибка получения значений ячеек столбца!"));
        return false;
    }
    // Repaints are held off while a long column is added.
    listBox5_->setUpdatesEnabled(false);
    listBox5_->addItems(columnValues(*grid, column));
    // Records the sheet and its rows, which followGrid later uses to reach the same grid rows.
    valuesRows_ = ListRows(sheet_, *grid);
    listBox5_->setUpdatesEnabled(true);
    const int last = GETLastCellInSGColumn(*grid, column);
    // Selects the column from row 1 down to its last filled cell; with nothing below row 1, the
    // selection is row 1 alone.
    grid->setSelection(GridRect{column, 1, column, std::max(last, 1)});
    emit gridColumnShown(column);
    return true;
}

void OptionToolWindow::pasteOptions()
{
    listBox3_->clear();
    // The old options are replaced, not merged, and then rechecked against the loaded values.
    listBox3_->addItems(optionsFromClipboardText(host().clipboardText()));
    checkValidity();
}

void OptionToolWindow::checkValidity()
{
    const ValidityCheck check = checkOptionValues(itemTexts(listBox5_), itemTexts(listBox3_), mode());
    t_F29_LB5ColorData = check.valueCodes;
    t_F29_LB3ColorData = check.optionCodes;
    const int total = listBox5_->count();
    label7_->setText(QStringLiteral("Валидность столбца: %1/%2").arg(check.valid).arg(total));
    // Green only when every value passes: 10 of 10 is green, while 8 of 10 shows 8/10 in red.
    label7_->setStyleSheet(check.valid == total ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
    paintCodes(listBox3_, t_F29_LB3ColorData, true);
    paintCodes(listBox5_, t_F29_LB5ColorData, false);
}

void OptionToolWindow::showValueOptions()
{
    // Colours the options found in the one chosen value.
    const int j = chosenItem(listBox5_);
    if (j < 0)
        return;
    const ValueOptions options = HLLB3Items_Personal(listBox5_->item(j)->text(), itemTexts(listBox3_));
    t_F29_LB3ColorData = options.optionCodes;
    // Values not among the options go to Form6, one per line, and only then is Form6 brought up;
    // with none, it is cleared and left as it is.
    if (options.notFound.isEmpty()) {
        form6_->setValues(QString());
    } else {
        form6_->setValues(options.notFound.join(QStringLiteral("\r\n")));
        showOnScreen(form6_);
    }
    // Scrolls the first matched option to the top of ListBox3.
    if (options.firstMatched >= 0)
        listBox3_->scrollToItem(listBox3_->item(options.firstMatched), QAbstractItemView::PositionAtTop);
    paintCodes(listBox3_, t_F29_LB3ColorData, true);
}

void OptionToolWindow::followGrid(int item)
{
    if (item < 0)
        return;
    // In comma-list mode a click also colours the value's options.
    if (mode() == OptionCheckMode::CommaLists)
        showValueOptions();
    const int column = chosenColumn();
    // The grid comes from the rows recorded at load time rather than from the active sheet.
    StringGrid* grid = valuesRows_.goToGrid(model_, kOptionValuesRowsChanged);
    // Value item i stands for grid row i + 2, so item 0 is row 2; column 0 and rows past the grid
    // are skipped.
    if (!grid || column < 1 || column >= grid->colCount() || item + 2 >= grid->rowCount())
        return;
    grid->setCurrentCell(column, item + 2);
    emit gridCellShown(column, item + 2);
    LoadeditCelltext2();
}

void OptionToolWindow::selectNextFailing(QListWidget* list, const QVector<int>& codes)
{
    // The codes are cut to the list's length, so codes from a longer earlier listing cannot pick
    // an item that is not there.
    const int item = nextFailingItem(codes.mid(0, list->count()));
    if (item < 0)
        return;
    // Clearing first leaves the jumped-to item as the only selected one, so chosenItem sees it.
    list->clearSelection();
    list->setCurrentRow(item);
    list->scrollToItem(list->item(item), QAbstractItemView::PositionAtTop);
    // A jump in the value list also moves the grid, as a click does.
    if (list == listBox5_)
        followGrid(item);
}

void OptionToolWindow::reloadAfterValueChange()
{
    listBox2_->clearSelection();
    // Reselects the remembered heading and reloads its values, so the list shows the cells as
    // changed; when the heading list is now shorter, nothing is reloaded but the check still runs.
    if (t_F29LB5ParentItemIndex < listBox2_->count()) {
        listBox2_->setCurrentRow(t_F29LB5ParentItemIndex);
        loadColumnValues();
    }
    checkValidity();
}

void OptionToolWindow::addChosenValue()
{
    const QString v = form6_->chosenValue();
    if (v.isEmpty()) {
        host().message(QStringLiteral("Сначала выделите текст значения для добавления"));
        return;
    }
    listBox3_->addItem(v);
    checkValidity();
    // With a value chosen, its options are recoloured, so the new one shows.
    if (chosenItem(listBox5_) >= 0)
        showValueOptions();
}

void OptionToolWindow::deleteChosenValue()
{
    const QString v = form6_->chosenValue();
    if (v.isEmpty()) {
        host().message(QStringLiteral("Сначала выделите текст значения для удаления"));
        return;
    }
    StringGrid* grid = toolGrid();
    const int column = chosenColumn();
    // Needs the GET sheet to be active and the remembered heading's column to lie in the grid,
    // with column 0 excluded.
    if (!grid || column < 1 || column >= grid->colCount())
        return;
    if (!host().confirm(QStringLiteral("Подтвердите удаление значения ") + quoted(v) +
                        QStringLiteral(" из ячеек столбца ") + quoted(grid->cell(column, 1))))
        return;
    int count = 0;
    // The lambda reports whether any cell changed; count stays 0 when none did.
    model_.changeActiveSheetIf([&](StringGrid& SG) {
        count = deleteOptionValue(SG, column, v);
        return count > 0;
    });
    // The count goes to Form6, zero included.
    form6_->showStatus(QStringLiteral("Удалено значений: ") + QString::number(count));
    reloadAfterValueChange();
    LoadeditCelltext2();
}

void OptionToolWindow::replaceChosenValue()
{
    const QString v = form6_->chosenValue();
    if (v.isEmpty()) {
        host().message(QStringLiteral("Сначала выделите текст значения для замены"));
        return;
    }
    const QString with = form6_->replacement();
    // An empty replacement is refused, so this path cannot delete values.
    if (with.isEmpty()) {
        host().message(QStringLiteral("Сначала выделите на что нужно заменить"));
        return;
    }
    StringGrid* grid = toolGrid();
    const int column = chosenColumn();
    if (!grid || column < 1 || column >= grid->colCount())
        return;
    if (!host().confirm(QStringLiteral("Подтвердите замену значения ") + quoted(v) + QStringLiteral(" на ") +
                        quoted(with)))
        return;
    int count = 0;
    model_.changeActiveSheetIf([&](StringGrid& SG) {
        count = replaceOptionValue(SG, column, v, with);
        return count > 0;
    });
    form6_->showStatus(QStringLiteral("Заменено значений: ") + QString::number(count));
    reloadAfterValueChange();
    LoadeditCelltext2();
}

void OptionToolWindow::runRules()
{
    if (!toolGrid() || !progressRunMayStart())
        return;
    // Button8 is disabled and events are pumped, so the disabled button is drawn before the run
    // starts.
    button8_->setEnabled(false);
    host().pump();
    // The same column that Label6 uses: the remembered heading index plus the cached offset.
    const int column = t_F29LB5ParentItemIndex + t_SE1CachedValue;
    const QString rules = synEdit1_->text();
    int count = 0;
    host().showProgress();
    runTableFunction(model_, true, [&](StringGrid& SG) {
        // Only the sheet remembered at GET is changed; any other grid passed in is left alone.
        if (&SG != model_.grid(sheet_))
            return false;
        // t_MainGaugeStop lets the run be ended early, and progress goes to the host's bar.
        count = replaceColumnByRules(SG, column, rules, t_MainGaugeStop, [](int p) { host().setProgress(p); });
        return count > 0;
    });
    host().closeProgress();
    button8_->setEnabled(true);
    // Label1 reports the affected cells, 0 when none were affected.
    label1_->setText(QStringLiteral(" Затронуто ячеек: ") + QString::number(count));
    // Reloads the column, so ListBox5 shows the rewritten values.
    reloadAfterValueChange();
}

}  // namespace korvel
