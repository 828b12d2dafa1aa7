/*
 * Runs the table functions on the active sheet from a tool window whose header (column, row range,
 * run and stop) sits above the function pages. The constructor builds the header, the pages and a
 * duplicate viewer on page 7, then connects the page links and binds controls to stored settings,
 * in that order, so that restored radio buttons already reach their handlers. A run reads the
 * current tab as the function number, wraps the sheet in a TableRun carrying the header range and
 * the stop flag, and dispatches in runFunction, which reads each page's controls by object name. A
 * duplicate highlight stays on the grid until the tab changes, the window closes or another sheet
 * becomes active.
 */
#include "tablefuncs/ui/table_functions_window.h"

#include "workbook/command_guard.h"
#include "workbook/highlight_state.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/own_child.h"
#include "storage/ui/settings_bindings.h"
#include "tablefuncs/cell_text_functions.h"
#include "tablefuncs/column_functions.h"
#include "tablefuncs/generator_functions.h"
#include "tablefuncs/row_merge.h"
#include "tablefuncs/table_run.h"
#include "tablefuncs/ui/duplicate_key_rules_window.h"
#include "tablefuncs/ui/duplicate_viewer.h"
#include "tablefuncs/ui/duplicate_viewer_options_window.h"
#include "tablefuncs/ui/table_function_pages.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/run_stops.h"
#include "workbook/sheets.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Lines are split with CR LF; the same hint goes on the join page's caption and field.
const QString kJoinColumnsHint = QStringLiteral(
    "через запятую укажите номера столбцов и/или диапазоны номеров столбцов для объединения (например: 1, 2, 3, 5-7, "
    "8-14)\r\nпервый указанный номер столбца будет ключевым (в него добавятся данные от всех указанных столбцов)");

// Unlike the page builders, sets the object name itself; control and spinValue later find the
// header spins by these names.
QSpinBox* headerSpin(QWidget* parent, const char* name, int min, int max, int value, const QString& hint)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setToolTip(hint);
    return spin;
}

// A memo's lines with CR LF between them, as the rule and word lists are read.
QString crlf(QString text)
{
    // First folds CR LF to LF so that existing pairs are not doubled, then expands every LF:
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

// form44_ and form51_ are children of this window; titleCompare may be null, and the code checks
// for that before each use.
TableFunctionsWindow::TableFunctionsWindow(Sheets& model, TitleCompareSettingsWindow* titleCompare, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      model_(model),
      form47_(titleCompare),
      form44_(new DuplicateViewerOptionsWindow(this)),
      form51_(new DuplicateKeyRulesWindow(this)),
      pages_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Form11"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral(" Дополнительные функции обработки таблицы (делайте двойной клик по ячейкам таблицы для "
                                  "выбора номера столбца)"));
    buildHeader();
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The pages must exist before TabSheet7 is looked up and before connectPages and bindSettings,
    // since both find controls by name.
    buildTableFunctionPages(pages_);
    QWidget* page7 = ownChild<QWidget>(*this, QStringLiteral("TabSheet7"));
    // The viewer belongs to page 7 and reads its options from form44_; it stays hidden until a
    // highlight run finds groups.
    viewer_ = new DuplicateViewer(model_, *form44_, page7);
    viewer_->hide();  // it places itself on the page when shown
    auto* layout = new QVBoxLayout(this);
    // The user may make the window smaller than its controls ask for.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Panel2 is the header that buildHeader made; it sits above the tabs, which take all the spare
    // height.
    layout->addWidget(ownChild<QWidget>(*this, QStringLiteral("Panel2")));
    layout->addWidget(pages_, 1);
    // It opens at its own client size, 1008 x 176, made larger where a page's controls need more room
    // (Qt's controls are taller than those the size was made for): every page shows every control whole.
    resize(QSize(1008, 176).expandedTo(minimumSizeHint()));

    closeOnEscape(this, "Esc");

    // Both halves of the join field share one multi-line hint.
    control<QLabel>("Label14")->setToolTip(kJoinColumnsHint);
    control<QLineEdit>("Edit8")->setToolTip(kJoinColumnsHint);
    connectPages();
    // Runs last, so restored values fire the toggled handlers that connectPages has just
    // connected.
    bindSettings();
}

template <typename T>
T* TableFunctionsWindow::control(const char* name) const
{
    // Finds a descendant by object name through ownChild; the names are those the page builders
    // and buildHeader assign.
    return ownChild<T>(*this, QLatin1String(name));
}

int TableFunctionsWindow::spinValue(const char* name) const
{
    return control<QSpinBox>(name)->value();
}

// Tries the control kinds in order: a line edit's text is returned as typed, while the memo's and
// then the Scintilla template's text come back with CR LF line breaks.
QString TableFunctionsWindow::text(const char* name) const
{
    if (auto* edit = control<QLineEdit>(name))
        return edit->text();
    if (auto* memo = control<QPlainTextEdit>(name))
        return crlf(memo->toPlainText());
    return crlf(control<QsciScintilla>(name)->text());
}

bool TableFunctionsWindow::checked(const char* name) const
{
    // QAbstractButton covers both check boxes and radio buttons, so either kind can be read.
    return control<QAbstractButton>(name)->isChecked();
}

void TableFunctionsWindow::buildHeader()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    // The column accepts 1..10000 and starts at 1; the first row starts at 2, and a last row of 0
    // turns the limit off, per its tooltip.
    column_ = headerSpin(panel, "SpinEdit1", 1, 10000, 1, QStringLiteral("Укажите номер столбца для обработки"));
    auto* firstRow = headerSpin(panel, "SpinEdit2", 1, 10000, 2,
                                QStringLiteral("Укажите номер строки, с которой начинать обработку"));
    auto* lastRow = headerSpin(panel, "SpinEdit9", 0, 888888888, 0, QStringLiteral("конечная строка (0 - параметр отключен)"));
    runButton_ = new QPushButton(QStringLiteral("Выполнить"), panel);
    runButton_->setObjectName(QStringLiteral("Button1"));
    QFont bold = runButton_->font();
    bold.setBold(true);
    runButton_->setFont(bold);
    stopButton_ = new QPushButton(QStringLiteral("Остановить"), panel);
    stopButton_->setObjectName(QStringLiteral("Button2"));
    // Stop is enabled only during a run: Button1Click turns it on, and Button2Click or the end of
    // the run turns it off.
    stopButton_->setEnabled(false);
    gauge_ = new QProgressBar(panel);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    // The gauge shows percent (0..100) and stays hidden except while a run is going.
    gauge_->setRange(0, 100);
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #87CEEB; }"));
    gauge_->hide();
    auto* menuButton = new QPushButton(QStringLiteral("..."), panel);
    menuButton->setObjectName(QStringLiteral("Button3"));
    menuButton->setToolTip(QStringLiteral("Выбрать функцию"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Столбец"), panel));
    row->addWidget(column_);
    row->addWidget(new QLabel(QStringLiteral("Строки с"), panel));
    row->addWidget(firstRow);
    row->addWidget(new QLabel(QStringLiteral("по"), panel));
    row->addWidget(lastRow);
    row->addWidget(runButton_);
    row->addWidget(stopButton_);
    row->addWidget(gauge_, 1);
    row->addStretch();
    row->addWidget(menuButton);
    connect(runButton_, &QPushButton::clicked, this, guarded(this, &TableFunctionsWindow::Button1Click));
    connect(stopButton_, &QPushButton::clicked, this, &TableFunctionsWindow::Button2Click);
    connect(menuButton, &QPushButton::clicked, this, [this] {
        // The function menu is optional: until functionMenu_ is set, the button does nothing.
        if (functionMenu_)
            functionMenu_->popup(QCursor::pos());
    });
}

void TableFunctionsWindow::connectPages()
{
    // Switching tabs clears any duplicate highlight this window left on the grid.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { resetHighlight(); });
    // form51_ is the context object, so the link stops working if the key-rule window is deleted.
    connect(control<ClickableLabel>("Label60"), &ClickableLabel::clicked, form51_, [this] { bringForward(form51_); });
    connect(control<ClickableLabel>("Label52"), &ClickableLabel::clicked, this, [this] {
        if (form47_)
            form47_->showWindow();
    });
    connect(control<ClickableLabel>("Label51"), &ClickableLabel::clicked, this, &TableFunctionsWindow::Label51Click);
    connect(control<ClickableLabel>("Label55"), &ClickableLabel::clicked, form44_, [this] { bringForward(form44_); });
    // A mode that becomes checked, by a click or by the stored settings, sets up the page.
    connect(control<QRadioButton>("RadioButton2"), &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // Simple removal hides the summary, its link and the viewer, since all three describe a
        // highlight run.
        control<QLabel>("Label38")->hide();
        control<QWidget>("Label55")->hide();
        viewer_->hide();
        CheckTabSheet7ControlsEnability();
    });
    // Highlight and ASC only refresh which controls of page 7 are enabled; for ASC that also hides
    // the last results.
    for (const char* name : {"RadioButton3", "RadioButton4"}) {
        connect(control<QRadioButton>(name), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                CheckTabSheet7ControlsEnability();
        });
    }
    connect(control<ClickableLabel>("Label40"), &ClickableLabel::clicked, this,
            [this] { insertIntoTemplate(QStringLiteral("{CELL()}")); });
    connect(control<ClickableLabel>("Label41"), &ClickableLabel::clicked, this,
            [this] { insertIntoTemplate(QStringLiteral("{}")); });
    auto* generated = control<QListWidget>("ListBox3");
    onListClick(generated, [this, generated] {
        // The listed numbers name the rows of their run's sheet only while no row there has moved.
        StringGrid* grid = invalidRowsTaken_.goToGrid(model_);
        // Text that does not parse gives 0, which the row >= 1 test rejects. The number must also
        // lie below the grid's row count, so row 0 and rows past the end select nothing.
        const int row = generated->currentItem()->text().toInt();
        if (grid && row >= 1 && row < grid->rowCount())
            SelectSGRow(*grid, row, model_.editor(invalidRowsTaken_.sheet()));
    });
}

void TableFunctionsWindow::bindSettings()
{
    // Each stored tag is tied to one control by object name. The header's row spins are not bound
    // here.
    for (auto [tag, name] : {std::pair{"F11_SPIN1", "SpinEdit1"}, {"F11_SPIN2", "SpinEdit2"}, {"F11_SPIN3", "SpinEdit3"},
                             {"F11_SPIN4", "SpinEdit4"}, {"F11_SPIN5", "SpinEdit5"}, {"F11_SPIN6", "SpinEdit6"},
                             {"F11_SPIN7", "SpinEdit7"}, {"F11_SPIN16", "SpinEdit16"}})
        bindSpinBox(QLatin1String(tag), control<QSpinBox>(name));
    for (auto [tag, name] : {std::pair{"F11_EDIT1", "Edit1"}, {"F11_EDIT2", "Edit2"}, {"F11_EDIT3", "Edit3"},
                             {"F11_EDIT4", "Edit4"}, {"F11_EDIT5", "Edit5"}, {"F11_EDIT6", "Edit6"},
                             {"F11_EDIT7", "Edit7"}, {"F11_EDIT8", "Edit8"}, {"F11_EDIT9", "Edit9"},
                             {"F11_EDIT11", "Edit11"}, {"F11_EDIT12", "Edit12"}, {"F11_EDIT14", "Edit14"}})
        bindLineEdit(QLatin1String(tag), control<QLineEdit>(name));
    for (auto [tag, name] : {std::pair{"F11_CHCK1", "CheckBox1"}, {"F11_CHCK2", "CheckBox2"}, {"F11_CHCK3", "CheckBox3"},
                             {"F11_CHCK4", "CheckBox4"}, {"F11_CHCK5", "CheckBox5"}, {"F11_CHCK6", "CheckBox6"},
                             {"F11_CHCK7", "CheckBox7"}, {"F11_CB9", "CheckBox9"}, {"F11_CHCK10", "CheckBox10"},
                             {"F11_CB11", "CheckBox11"}})
        bindCheck(QLatin1String(tag), control<QCheckBox>(name));
    // The three duplicate modes are stored as one group, so a single tag restores which one is
    // checked.
    bindRadioGroup(QStringLiteral("F11_RB2"), {control<QRadioButton>("RadioButton2"), control<QRadioButton>("RadioButton3"),
                                               control<QRadioButton>("RadioButton4")});
    bindPlainText(QStringLiteral("F11_M4"), control<QPlainTextEdit>("Memo4"));
    bindScintilla(QStringLiteral("F11_SE1"), control<QsciScintilla>("SynEdit1"));
}

int TableFunctionsWindow::activeFunction() const
{
    // Relies on tab order matching function order, so tab 0 is function 1 and tab 20 is function
    // 21.
    return pages_->currentIndex() + 1;
}

void TableFunctionsWindow::showPage(int function)
{
    // An out-of-range number leaves the current page as it is; the window is brought forward
    // either way.
    if (function >= 1 && function <= kTableFunctionCount)
        pages_->setCurrentIndex(function - 1);
    bringForward(this);
}

bool TableFunctionsWindow::takeColumn(int col)
{
    // A hidden window refuses the column, so a grid double click changes nothing here.
    if (!isVisible())
        return false;
    column_->setValue(col);
    return true;
}

void TableFunctionsWindow::Button1Click()
{
    // running_ together with runMayStart keeps a second click from starting a run inside a running
    // one.
    if (!runMayStart(running_))
        return;
    const int function = activeFunction();
    // Highlighting and the link list only read the sheet: no undo copy, no changed mark.
    const bool snapshot = !((function == 7 && checked("RadioButton3")) || function == 16);
    running_ = true;
    // Registers Button2Click with the sheet's run stops for as long as `listed` lives, that is
    // until this method returns, so a stop requested elsewhere ends this run.
    const RunStops::Listed listed(sheetRunStops(), [this] { Button2Click(); });
    runButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    // Cleared before each run, so a stop left over from the last run does not end this one at
    // once.
    t_Stop11 = false;
    gauge_->setValue(0);
    gauge_->show();
    // The range is the header's column and rows: for example column 3, rows 2 to 0, where 0 in
    // SpinEdit9 means no last row.
    const TableRange range{column_->value(), spinValue("SpinEdit2"), spinValue("SpinEdit9")};
    // The lambda returns runFunction's result to runTableFunction, together with the snapshot
    // choice made above.
    runTableFunction(model_, snapshot, [&](StringGrid& SG) {
        TableRun run(SG, range, t_Stop11, [this](int percent) { gauge_->setValue(percent); });
        return runFunction(function, SG, run);
    });
    gauge_->hide();
    runButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    // Cleared last, after the buttons are restored, so a new run can start only once this one has
    // fully ended.
    running_ = false;
}

void TableFunctionsWindow::Button2Click()
{
    // Only raises the flag that the running function's TableRun was given, and greys the button
    // until the next run.
    t_Stop11 = true;
    stopButton_->setEnabled(false);
}

bool TableFunctionsWindow::runFunction(int function, StringGrid& SG, TableRun& run)
{
    // Each case reads its page's controls at run time and returns true, except that 8 returns
    // false when the join was stopped, 9 returns its own result, and 16 and unknown numbers return
    // false.
    switch (function) {
    case 1:
        addTextToCells(SG, run, {text("Edit1"), text("Edit2"), checked("CheckBox1"), checked("CheckBox2"),
                                 checked("CheckBox3"), checked("CheckBox4")});
        break;
    case 2:
        // RadioButton1 is the page's only mode and is checked when built.
        if (checked("RadioButton1"))
            trimCells(SG, run, checked("CheckBox5"));
        break;
    case 3:
        removeInCellDuplicates(SG, run, text("Edit11"), text("Edit12"));
        break;
    case 4:
        clearConsecutiveRepeats(SG, run);
        break;
    case 5:
        mergeRows(SG, run, {spinValue("SpinEdit3"), text("Edit3"), text("Edit4")});
        break;
    case 6:
        multiplyRows(SG, run, text("Edit5"));
        break;
    case 7:
        runDuplicates(SG, run);
        break;
    case 8:
        return joinColumns(SG, run, {text("Edit8"), spinValue("SpinEdit5"), text("Edit7"), checked("CheckBox7")})
               != JoinColumnsResult::Stopped;
    case 9:
        return joinSameNamedColumns(SG, run, {spinValue("SpinEdit8"), text("Edit10")});
    case 10:
        splitColumn(SG, run, text("Edit6"));
        break;
    case 11: {
        const ColumnNamesResult result = generateColumnNames(
            SG, run, {spinValue("SpinEdit4"), spinValue("SpinEdit6"), spinValue("SpinEdit7"), text("Edit9"), checked("CheckBox6")});
        // When tooMany is set, SpinEdit6 keeps what was typed; otherwise the end value the
        // generator reached replaces it, narrowed to int.
        if (!result.tooMany)
            control<QSpinBox>("SpinEdit6")->setValue(int(result.end));
        break;
    }
    case 12:
        deleteEmptyColumns(SG, run);
        break;
    case 13:
        htmlToText(SG, run, text("Memo1"), checked("CheckBox8"));
        break;
    case 14:
        deleteListedTags(SG, run, text("Memo2"));
        break;
    case 15: {
        const QList<int> invalid =
            generateDescriptions(SG, run, {text("SynEdit1"), checked("CheckBox9"), checked("CheckBox11")});
        auto* list = control<QListWidget>("ListBox3");
        list->clear();
        for (int row : invalid)
            list->addItem(QString::number(row));
        // Records which sheet the numbers belong to, so a later click in ListBox3 selects rows on
        // that sheet even after another sheet becomes active.
        invalidRowsTaken_ = ListRows(model_.indexOfGrid(&SG), SG);
        control<QLabel>("Label62")->setText(QString::number(invalid.size()));
        break;
    }
    case 16:
        generateGroupLinks(SG, run, {spinValue("SpinEdit10"), spinValue("SpinEdit12"), spinValue("SpinEdit11"), text("Edit15")});
        // Matches the no-snapshot choice that Button1Click makes for function 16.
        return false;
    case 17:
        extractSkus(SG, run, spinValue("SpinEdit14"), spinValue("SpinEdit17"));
        break;
    case 18:
        processProductTitles(SG, run, text("Memo3"));
        break;
    case 19:
        if (checked("RadioButton5"))
            transliterateCells(SG, run);
        break;
    case 20:
        characteristicsToHtmlTable(SG, run, {spinValue("SpinEdit13"), spinValue("SpinEdit15")});
        break;
    case 21:
        extractColours(SG, run, text("Memo4"), spinValue("SpinEdit16"));
        break;
    default:
        return false;
    }
    return true;
}

void TableFunctionsWindow::runDuplicates(StringGrid& SG, TableRun& run)
{
    if (checked("RadioButton4")) {
        // The log is emptied before the run and then replaced by the run's log; Label51 copies it
        // later. A null form47_ gives default title settings.
        t_DelDupASCLogData.clear();
        const TitleCompareSettings settings = form47_ ? form47_->settings() : TitleCompareSettings{};
        t_DelDupASCLogData = removeDuplicateTitles(SG, run, settings).log;
        return;
    }
    // The duplicate key is built from the extra columns in Edit14, the pre-replace flag and
    // form51_'s rules.
    const DuplicateKeySettings settings{text("Edit14"), checked("CheckBox10"), form51_->rules()};
    if (checked("RadioButton3"))
        showDuplicateGroups(findDuplicateGroups(SG, run, settings), SG);
    else
        removeDuplicateRows(SG, run, settings);
}

void TableFunctionsWindow::showDuplicateGroups(const DuplicateGroups& groups, const StringGrid& SG)
{
    // The viewer is shown only when a group was found, but it still receives an empty result
    // below, so it drops the groups of an earlier run.
    viewer_->setVisible(!groups.isEmpty());
    if (!groups.isEmpty()) {
        HighlightSheetRows(highlightState(), model_.indexOfGrid(&SG), SG, duplicateGroupRows(groups));
        // Marks the highlight as this window's own, so sheetsChanged and resetHighlight know to
        // clear it.
        highlighting_ = true;
        // The repaint callback is optional; without it the grid shows the highlight at its next
        // repaint.
        if (repaintGrid_)
            repaintGrid_();
    }
    viewer_->setGroups(groups, model_.t_ActiveDataEntryIndex());
    auto* result = control<QLabel>("Label38");
    result->setText(duplicateGroupsSummary(groups));
    // The summary and the link to the viewer options appear even when no duplicates were found.
    result->show();
    control<QWidget>("Label55")->show();
}

void TableFunctionsWindow::Label51Click()
{
    // An empty log, whether no ASC run happened or the run logged nothing, shows the prompt and
    // leaves the clipboard untouched.
    if (t_DelDupASCLogData.isEmpty()) {
        host().message(QStringLiteral("Сначала выполните функцию удаления дублей (ASC)"));
        return;
    }
    host().setClipboardText(duplicateLogClipboardText(t_DelDupASCLogData));
}

void TableFunctionsWindow::CheckTabSheet7ControlsEnability()
{
    // The ASC branch of runDuplicates never reads Edit14, so the extra-column field and its
    // captions are disabled while ASC is chosen.
    const bool asc = checked("RadioButton4");
    for (const char* name : {"Edit14", "Label36", "Label37"})
        control<QWidget>(name)->setEnabled(!asc);
    if (asc) {
        viewer_->hide();
        control<QWidget>("Label38")->hide();
        control<QWidget>("Label55")->hide();
    }
}

void TableFunctionsWindow::resetHighlight()
{
    HighlightState& highlight = highlightState();
    // The flag drops even when nothing is highlighted; the grid reset and repaint happen only when
    // the shared highlight state holds rows.
    highlighting_ = false;
    if (!highlight.t_HighlightRows)
        return;
    ResetHighLightedRows(highlight);
    if (repaintGrid_)
        repaintGrid_();
}

void TableFunctionsWindow::sheetsChanged()
{
    // Keeps the highlight while the active sheet is still the one the viewer shows, and clears
    // only a highlight this window made.
    if (highlighting_ && highlightState().t_HighlightRows && model_.t_ActiveDataEntryIndex() != viewer_->sheet())
        resetHighlight();
}

void TableFunctionsWindow::insertIntoTemplate(const QString& macro)
{
    auto* editor = control<QsciScintilla>("SynEdit1");
    // Inserts the macro at the template's cursor and returns focus to the editor so typing can go
    // on.
    editor->insert(macro);
    editor->setFocus();
}

void TableFunctionsWindow::showEvent(QShowEvent* event)
{
    // A restored or changed mode may need page 7's controls disabled before the window appears.
    CheckTabSheet7ControlsEnability();
    QWidget::showEvent(event);
}

void TableFunctionsWindow::closeEvent(QCloseEvent* event)
{
    // Closing clears this window's highlight so the grid is not left marked.
    resetHighlight();
    QWidget::closeEvent(event);
}

}  // namespace korvel
