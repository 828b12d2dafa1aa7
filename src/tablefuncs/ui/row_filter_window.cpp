/*
 * Builds the row filter form, whose controls describe which cells of one column decide that a row
 * is deleted or cleared. settings collects them, plus the ASC settings from the optional Form47
 * window, into RowFilterSettings. run hands that value and three gauge callbacks to runRowFilter.
 * running_ keeps a second run from starting while one is in progress. takeColumn lets a double
 * click in the sheet fill in the column, but only while the window is visible.
 */
#include "tablefuncs/ui/row_filter_window.h"

#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "tablefuncs/ui/title_compare_settings_window.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Makes a clickable label styled like a link, with a tooltip and an object name.
ClickableLabel* link(const QString& text, const QString& hint, QWidget* parent, const char* name)
{
    auto* l = named(new ClickableLabel(text, parent), name);
    l->setToolTip(hint);
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    return l;
}

}  // namespace

// form47_ may be null; every use below checks it first, so without it the ASC settings link does
// nothing and no ASC settings are sent.
RowFilterWindow::RowFilterWindow(Sheets& model, TitleCompareSettingsWindow* form47, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), form47_(form47)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(
        QStringLiteral(" Фильтрация строк (делайте двойной клик по ячейкам таблицы для выбора номера столбца)"));

    column_ = spinBox(this, "SpinEdit19", 1, 777777778, 1, QStringLiteral("Номер столбца"));
    firstRow_ = spinBox(this, "SpinEdit20", 1, 1000000, 2, QStringLiteral("Номер строки"));
    runButton_ = named(new QPushButton(QStringLiteral("Удалить строки"), this), "Button21");
    QFont bold = runButton_->font();
    bold.setBold(true);
    runButton_->setFont(bold);

    // Position i becomes RowFilterMode(i + 1) in settings, so the modes are numbered from 1 in
    // this order.
    const char* modeNames[] = {"RadioButton7", "RadioButton8", "RadioButton9", "RadioButton31"};
    const QString modeCaptions[] = {QStringLiteral("Удалять, если ячейка содержит"),
                                    QStringLiteral("Удалять, если не содержит"),
                                    QStringLiteral("Удалять, если ячейка пустая"),
                                    QStringLiteral("Удалять, если ячейка не пустая")};
    auto* modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        modes_[i] = named(new QRadioButton(modeCaptions[i], this), modeNames[i]);
        modeGroup->addButton(modes_[i]);
    }
    // One mode is always checked, as the group is exclusive and the first starts checked.
    modes_[0]->setChecked(true);
    skipEmpty_ = named(new QCheckBox(QStringLiteral("пропускать пустые"), this), "CheckBox1");
    asc_ = named(new QCheckBox(QStringLiteral("ASC"), this), "CheckBox2");
    asc_->setToolTip(QStringLiteral("Продвинутая функция сравнения строк (Advanced String Comparsion)"));
    auto* ascSettings = link(QStringLiteral("O"), QStringLiteral("Настройка функции ASC"), this, "Label3");
    auto* ascHelp = link(QStringLiteral("?"), QStringLiteral("Справка по функции ASC (Advanced String Comparsion)"),
                         this, "Label4");
    full_ = named(new QCheckBox(QStringLiteral("Full"), this), "CheckBox22");
    full_->setToolTip(QStringLiteral("Режим поиска полного соответствия"));
    caseSensitive_ = named(new QCheckBox(QStringLiteral("Case"), this), "CheckBox29");
    caseSensitive_->setToolTip(QStringLiteral("Режим регистрозависимости"));

    entries_ = named(new QPlainTextEdit(this), "Memo3");
    auto* addRegExp = link(QStringLiteral("re:Регулярка"), QStringLiteral("Добавить регулярное выраение"), this,
                           "Label1");
    auto* regExpHelp = link(QStringLiteral("Синтаксис регулярных выражений"), QString(), this, "Label2");

    deleteRows_ = named(new QRadioButton(QStringLiteral("Удалять строки"), this), "RadioButton21");
    clearCells_ = named(new QRadioButton(QStringLiteral("Очищать ячейки"), this), "RadioButton22");
    auto* actionGroup = new QButtonGroup(this);
    actionGroup->addButton(deleteRows_);
    actionGroup->addButton(clearCells_);
    deleteRows_->setChecked(true);

    gauge_ = named(new QProgressBar(this), "Gauge1");
    gauge_->setRange(0, 100);
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: lime; }"));
    // Hidden until runRowFilter calls the show callback, and hidden again through hide.
    gauge_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(column_);
    top->addWidget(firstRow_);
    top->addWidget(runButton_);
    top->addStretch();
    auto* options = new QGridLayout;
    for (int i = 0; i < 4; ++i)
        options->addWidget(modes_[i], i, 0);
    // Sits beside the second mode, in row 1 of the grid.
    options->addWidget(skipEmpty_, 1, 1);
    auto* ascRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{asc_, ascSettings, ascHelp, full_, caseSensitive_})
        ascRow->addWidget(w);
    ascRow->addStretch();
    auto* links = new QHBoxLayout;
    links->addWidget(addRegExp);
    links->addStretch();
    links->addWidget(regExpHelp);
    auto* actions = new QHBoxLayout;
    actions->addWidget(deleteRows_);
    actions->addWidget(clearCells_);
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addLayout(ascRow);
    layout->addWidget(entries_, 1);
    layout->addLayout(links);
    layout->addLayout(actions);
    layout->addWidget(gauge_);
    resize(470, 420);

    connect(runButton_, &QPushButton::clicked, this, guarded([this] { run(); }));
    connect(ascSettings, &ClickableLabel::clicked, this, [this] {
        if (form47_)
            form47_->showWindow();
    });
    connect(ascHelp, &ClickableLabel::clicked, this, &sayNoHelpPages);
    connect(regExpHelp, &ClickableLabel::clicked, this, &sayNoHelpPages);
    // Appends a regular-expression prefix line to the entries.
    connect(addRegExp, &ClickableLabel::clicked, this, &RowFilterWindow::addRegExpLine);
    closeOnEscape(this, "Esc");

    bindSpinBox(QStringLiteral("F26_SPIN19"), column_);
    bindSpinBox(QStringLiteral("F26_SPIN20"), firstRow_);
    bindRadioGroup(QStringLiteral("F26_RB7"), {modes_[0], modes_[1], modes_[2], modes_[3]});
    bindRadioGroup(QStringLiteral("F26_RB21"), {deleteRows_, clearCells_});
    bindCheck(QStringLiteral("F26_CHCK1"), skipEmpty_);
    bindCheck(QStringLiteral("F26_CHCK2"), asc_);
    bindCheck(QStringLiteral("F26_CHCK22"), full_);
    bindCheck(QStringLiteral("F26_CHCK29"), caseSensitive_);
}

RowFilterSettings RowFilterWindow::settings() const
{
    RowFilterSettings s;
    s.column = column_->value();
    s.firstRow = firstRow_->value();
    for (int i = 0; i < 4; ++i) {
        if (modes_[i]->isChecked())
            s.mode = RowFilterMode(i + 1);
    }
    // Anything other than Clear cells counts as deleting rows.
    s.action = clearCells_->isChecked() ? RowFilterAction::ClearCells : RowFilterAction::DeleteRows;
    s.skipEmpty = skipEmpty_->isChecked();
    s.asc = asc_->isChecked();
    s.full = full_->isChecked();
    s.caseSensitive = caseSensitive_->isChecked();
    s.entries = entries_->toPlainText();
    // ascSettings keeps its default when there is no Form47 window.
    if (form47_)
        s.ascSettings = form47_->settings();
    return s;
}

// Returns false and leaves the column unchanged while the window is hidden, so a sheet double
// click affects only an open filter window.
bool RowFilterWindow::takeColumn(int col)
{
    if (!isVisible())
        return false;
    column_->setValue(col);
    return true;
}

// Reads settings before marking the run, and disables the run button for its duration. Returns
// runRowFilter's result, or std::nullopt when another run blocks the start.
std::optional<int> RowFilterWindow::run()
{
    if (!runMayStart(running_))
        return std::nullopt;
    const RowFilterSettings s = settings();
    running_ = true;
    runButton_->setEnabled(false);
    RowFilterGauge gauge;
    // show resets the gauge to 0 before showing it, so a second run does not start from the last
    // value.
    gauge.show = [this] {
        gauge_->setValue(0);
        gauge_->show();
    };
    gauge.set = [this](int p) { gauge_->setValue(p); };
    gauge.hide = [this] { gauge_->hide(); };
    const std::optional<int> removed = runRowFilter(model_, s, gauge);
    // Restored after runRowFilter returns, in the same order the run was marked.
    runButton_->setEnabled(true);
    running_ = false;
    return removed;
}

void RowFilterWindow::addRegExpLine()
{
    // On empty text the prefix becomes the only line; otherwise it goes on a new line of its own.
    if (entries_->toPlainText().isEmpty())
        entries_->setPlainText(QStringLiteral("re:"));
    else
        entries_->appendPlainText(QStringLiteral("re:"));
    // Moves the caret past the prefix so typing continues the expression.
    entries_->moveCursor(QTextCursor::End);
    entries_->setFocus();
}

}  // namespace korvel
