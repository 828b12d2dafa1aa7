/*
 * Builds the search-replace window: five tabbed rule sets whose controls are kept in sets_ by set
 * number minus one. Each set's controls are tied to settings keys in bindSettings, and setSettings
 * reads a set back as RuleSetSettings. runActiveSet runs the active tab's set over the model with
 * the window's stop flag, drives the progress bar through a callback and shows the changed-cell
 * count. The flag menu exists only on set 1 and inserts case flags into its memo. writeRules lets
 * an outside editor put rules back into a memo.
 */
#include "rules/ui/search_replace_window.h"

#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/run_stops.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The object names of one set's controls.
struct SetNames {
    const char* tab;
    const char* range;
    const char* plus;
    const char* minus;
    const char* start;
    const char* columns;
    const char* rows;
    const char* memo;
    const char* caseBox;
    const char* image;
    const char* radioTag;
    const char* memoTag;
    // The three tag fields are settings keys for the radio pair, the memo and the case box. The
    // range and start keys are numbered in bindSettings instead.
    const char* caseTag;
};

// The entries are indexed by set number minus one, in tab order.
const SetNames kSets[5] = {
    {"TabSheet22", "Edit1", "Button2", "Button3", "SpinEdit2", "RadioButton35", "RadioButton36", "Memo2", "CheckBox3",
     "Image41", "F12_RB35", "F12_MEMO2", "F12_CHCK3"},
    {"TabSheet27", "Edit2", "Button4", "Button5", "SpinEdit4", "RadioButton37", "RadioButton38", "Memo9",
     "CheckBox40", "Image1", "F12_RB37", "F12_MEMO9", "F12_CHCK40"},
    {"TabSheet1", "Edit3", "Button6", "Button7", "SpinEdit6", "RadioButton1", "RadioButton2", "Memo1", "CheckBox1",
     "Image2", "F12_RB1", "F12_MEMO1", "F12_CHCK1"},
    {"TabSheet2", "Edit4", "Button8", "Button9", "SpinEdit8", "RadioButton3", "RadioButton4", "Memo3", "CheckBox2",
     "Image3", "F12_RB3", "F12_MEMO3", "F12_CHCK2"},
    {"TabSheet3", "Edit5", "Button10", "Button11", "SpinEdit10", "RadioButton5", "RadioButton6", "Memo4", "CheckBox4",
     "Image4", "F12_RB5", "F12_MEMO4", "F12_CHCK4"},
};

const QString kRangeHint = QStringLiteral(
    "В каком столбце/строке применять поиск-замену\r\n"
    "Для применения функции поиск-замены ко всей таблице установите здесь значение 0\r\n"
    "Также можно перечислить номера столбцов/строк через запятую и/или использовать диапазоны (например, 1-10)");

// Names a new widget inside the expression that creates it and returns it unchanged.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

SearchReplaceWindow::SearchReplaceWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), model_(model), pages_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral(" Функция поиск-замены"));
    resize(720, 520);

    pages_->setObjectName(QStringLiteral("PageControl5"));
    pages_->setDocumentMode(true);
    // Set k becomes tab k-1, which activeSet and selectSet depend on.
    for (int set = 1; set <= 5; ++set)
        pages_->addTab(buildSet(set), QStringLiteral("Set %1").arg(set));
    pages_->setCurrentIndex(0);

    runButton_ = named(new QPushButton(QStringLiteral("Выполнить"), this), "Button14");
    QFont bold = runButton_->font();
    bold.setBold(true);
    runButton_->setFont(bold);
    stopButton_ = named(new QPushButton(QStringLiteral("Остановить"), this), "Button15");
    // The stop button is enabled only while runActiveSet is running.
    stopButton_->setEnabled(false);
    auto* helpButton = named(new QPushButton(QStringLiteral("Справка"), this), "Button1");
    gauge_ = named(new QProgressBar(this), "Gauge1");
    // The progress callback passed to runRuleSet writes percentages into this 0..100 range.
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #C0DCC0; }"));
    status_ = named(new QStatusBar(this), "StatusBar1");
    status_->setSizeGripEnabled(false);

    connect(runButton_, &QPushButton::clicked, this, guarded([this] { runActiveSet(); }));
    connect(stopButton_, &QPushButton::clicked, this, [this] { stop(); });
    connect(helpButton, &QPushButton::clicked, this,
            &sayNoHelpPages);

    // With the window-wide shortcut context, Escape closes the window whichever child has focus.
    auto* esc = named(new QAction(this), "Esc");
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton_);
    buttons->addWidget(stopButton_);
    buttons->addWidget(gauge_, 1);
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    // Bound last, because bindSettings reads the control pointers that buildSet stored in sets_.
    bindSettings();
}

QWidget* SearchReplaceWindow::buildSet(int set)
{
    const SetNames& n = kSets[set - 1];
    // The button lambdas capture this reference. It points into the window's own sets_ array, so
    // it stays valid while the child buttons exist.
    SetControls& c = sets_[std::size_t(set - 1)];
    auto* page = named(new QWidget(pages_), n.tab);

    c.range = named(new QLineEdit(QStringLiteral("1"), page), n.range);
    c.range->setToolTip(kRangeHint);
    c.range->setMinimumWidth(140);
    auto* plus = named(new QPushButton(QStringLiteral("+"), page), n.plus);
    auto* minus = named(new QPushButton(QStringLiteral("-"), page), n.minus);
    for (QPushButton* b : {plus, minus})
        b->setFixedWidth(28);
    // The plus and minus buttons step the range field's number within 0..7777777.
    connect(plus, &QPushButton::clicked, this, [&c] { IncDecEditIntValue(c.range, 0, 7777777, true); });
    connect(minus, &QPushButton::clicked, this, [&c] { IncDecEditIntValue(c.range, 0, 7777777, false); });

    c.start = named(new QSpinBox(page), n.start);
    // The start row or column is at least 1 and defaults to 2.
    c.start->setRange(1, 1000000000);
    c.start->setValue(2);
    c.start->setToolTip(QStringLiteral("С какой строки/столбца начинать"));

    c.columns = named(new QRadioButton(QStringLiteral("Применять к столбцам"), page), n.columns);
    c.rows = named(new QRadioButton(QStringLiteral("Применять к строкам"), page), n.rows);
    // Columns is the default; setSettings takes rows only when columns is unchecked.
    c.columns->setChecked(true);

    c.caseBox = named(new QCheckBox(QStringLiteral("Учитывать регистр"), page), n.caseBox);

    auto* image = named(new QToolButton(page), n.image);
    image->setText(QStringLiteral("✎"));
    image->setToolTip(set == 1 ? QStringLiteral("Открыть редактор поиск-замены")
                               : QStringLiteral("открыть редактор поиск-замены"));
    // `set` is captured by value, so each tab's button emits its own number.
    connect(image, &QToolButton::clicked, this, [this, set] { emit editorRequested(set); });

    c.memo = named(new QPlainTextEdit(page), n.memo);
    c.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* top = new QHBoxLayout;
    top->addWidget(c.range);
    top->addWidget(plus);
    top->addWidget(minus);
    top->addWidget(c.start);
    top->addWidget(c.columns);
    top->addWidget(c.rows);
    top->addWidget(c.caseBox);
    top->addStretch(1);
    // Only set 1 gets the flag button, matching addFlagToSet1, which always writes to sets_[0].
    if (set == 1) {
        auto* flags = named(new QToolButton(page), "Image5");
        flags->setText(QStringLiteral("Aa"));
        flags->setToolTip(QStringLiteral("Добавить часто используемые конструкции"));
        QMenu* menu = buildFlagMenu();
        // The menu opens just below the button's bottom edge, at y = height + 1.
        connect(flags, &QToolButton::clicked, this,
                [flags, menu] { menu->popup(flags->mapToGlobal(QPoint(0, flags->height() + 1))); });
        top->addWidget(flags);
    }
    top->addWidget(image);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(c.memo, 1);
    return page;
}

QMenu* SearchReplaceWindow::buildFlagMenu()
{
    auto* menu = named(new QMenu(this), "PopupMenu1");
    const std::pair<const char*, const char*> items[] = {
        {"N2", "Поднять регистр первой буквы у первого слова"},
        {"N1", "Поднять регистр первой буквы у всех слов"},
        {"N3", "Поднять регистр всех букв"},
        {"N4", "Опустить регистр всех букв"},
        {"N5", "Исправить регистр всех слов"},
    };
    // Matches items by index: the i-th menu entry inserts flags[i].
    const char* flags[] = {"{case_fix_up}", "{case_fix_up_all}", "{case_up}", "{case_down}", "{case_fix}"};
    for (int i = 0; i < 5; ++i) {
        QAction* action = menu->addAction(QString::fromUtf8(items[i].second));
        action->setObjectName(QString::fromLatin1(items[i].first));
        const QString flag = QString::fromLatin1(flags[i]);
        connect(action, &QAction::triggered, this, [this, flag] { addFlagToSet1(flag); });
    }
    return menu;
}

void SearchReplaceWindow::addFlagToSet1(const QString& flag)
{
    QPlainTextEdit* memo = sets_[0].memo;
    const QString rules = memo->toPlainText();
    // When the text ends without a line break, appendPlainText adds the flag as a new line. For
    // example, "a" becomes "a\n{case_up}".
    if (!rules.isEmpty() && !rules.endsWith(u'\n')) {
        memo->appendPlainText(flag);
        return;
    }
    // The last line is empty (no rules, or rules ending with a line break): the flag fills it.
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(flag);
}

void SearchReplaceWindow::bindSettings()
{
    for (int set = 1; set <= 5; ++set) {
        const SetNames& n = kSets[set - 1];
        const SetControls& c = sets_[std::size_t(set - 1)];
        // Set k uses F12_SPIN(2k-1) for its range and F12_SPIN(2k) for its start, so set 3 uses
        // F12_SPIN5 and F12_SPIN6.
        bindLineEdit(QStringLiteral("F12_SPIN%1").arg(2 * set - 1), c.range);
        bindSpinBox(QStringLiteral("F12_SPIN%1").arg(2 * set), c.start);
        bindRadioGroup(QString::fromLatin1(n.radioTag), {c.columns, c.rows});
        bindPlainText(QString::fromLatin1(n.memoTag), c.memo);
        bindCheck(QString::fromLatin1(n.caseTag), c.caseBox);
    }
}

RuleSetSettings SearchReplaceWindow::setSettings(int set) const
{
    // Out-of-range numbers are clamped: 0 reads set 1 and 9 reads set 5.
    const SetControls& c = sets_[std::size_t(std::clamp(set, 1, 5) - 1)];
    RuleSetSettings s;
    s.range = c.range->text();
    s.start = c.start->value();
    s.rules = c.memo->toPlainText();
    s.byRows = !c.columns->isChecked();
    s.caseSensitive = c.caseBox->isChecked();
    return s;
}

int SearchReplaceWindow::activeSet() const
{
    // Tab indices start at 0, while set numbers start at 1.
    return pages_->currentIndex() + 1;
}

void SearchReplaceWindow::selectSet(int set)
{
    // Numbers outside 1..5 leave the current tab unchanged.
    if (set >= 1 && set <= 5)
        pages_->setCurrentIndex(set - 1);
}

QPlainTextEdit* SearchReplaceWindow::ruleMemo(int set) const
{
    // Returns nullptr outside 1..5, which writeRules checks before writing.
    return set >= 1 && set <= 5 ? sets_[std::size_t(set - 1)].memo : nullptr;
}

void SearchReplaceWindow::writeRules(int set, const QString& text)
{
    QPlainTextEdit* memo = ruleMemo(set);
    if (!memo)
        return;
    // The memo keeps plain LF breaks, as typed ones are.
    QString plain = text;
    // CR LF is replaced before lone CR, so "a\r\nb\rc" becomes "a\nb\nc". In the other order, each
    // CR LF would become two breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    memo->setPlainText(plain);
    memo->moveCursor(QTextCursor::End);
    // Focus is taken only when the window is shown.
    if (isVisible())
        memo->setFocus();
}

int SearchReplaceWindow::runActiveSet()
{
    // A refused start returns 0 and leaves refused_ and the controls as they were.
    if (!runMayStart(running_))
        return 0;
    running_ = true;
    // The Listed object is held until the method returns, with stop() as its callback.
    const RunStops::Listed listed(sheetRunStops(), [this] { stop(); });
    runButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    // Cleared before the pump: a stop pressed there ends the run before its first cell.
    t_Stop12 = false;
    host().pump();
    // The settings are read after the pump, so edits made during the pump take part in the run.
    const RuleSetSettings set = setSettings(activeSet());
    gauge_->setValue(0);
    int count = 0;
    const std::optional<int> ran =
        runRuleSet(model_, set, t_Stop12, [this](int percent) { gauge_->setValue(percent); }, &count);
    // A missing result from runRuleSet marks the run as refused. lastRunRefused reports this until
    // the next started run.
    refused_ = !ran;
    runButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    // The count is shown after every started run, including one that was stopped.
    status_->showMessage(ruleSetCountText(count));
    // Cleared last, once the buttons and status are back, so running() is true for the whole run.
    running_ = false;
    return count;
}

}  // namespace korvel
