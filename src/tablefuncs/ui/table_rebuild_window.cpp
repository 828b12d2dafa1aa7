/*
 * Builds the three-page rebuild window and turns a click on a page's run button into one call of
 * runTableRebuild on the model, using the settings that page's controls hold at that moment. Each
 * page comes from buildPage, which fills the caller's start-column spin box and run button
 * members. run disables all three run buttons, enables the shared stop button and hands t_Stop22
 * and a gauge callback to the rebuild. The stop button, and any stop raised through
 * sheetRunStops() while a run is listed, only set t_Stop22.
 */
#include "tablefuncs/ui/table_rebuild_window.h"

#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/run_stops.h"
#include "workbook/ui/window_placement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

const QString kStartCaption = QStringLiteral("С какого по счету столбца идут характеристики в таблице");
const QString kRunCaption = QStringLiteral("Выполнить перестроение таблицы");

}  // namespace

TableRebuildWindow::TableRebuildWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), pages_(named(new QTabWidget(this), "PageControl4"))
{
    setObjectName(QStringLiteral("Form22"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral(" Перестройка таблицы"));

    nameLabel_ = named(new QLineEdit(QStringLiteral("Имя характеристики"), this), "Edit1");
    valueLabel_ = named(new QLineEdit(QStringLiteral("Значение характеристики"), this), "Edit2");
    separator_ = named(new QLineEdit(QStringLiteral("="), this), "Edit45");
    separator_->setToolTip(QStringLiteral(
        "Символ, через который добавлять значения характеристик ({br} для обозначения переноса строки)"));

    QWidget* columns = buildPage(
        columnsStart_, "SpinEdit36", "Label34", columnsButton_, "Button36", "Button38",
        QStringLiteral("преобразовать таблицу с именами характеристик в строке заголовка в таблицу с именами "
                       "характеристик и их значениями в соседних ячейках (клик для подробной информации)"));
    // buildPage always gives its page a QFormLayout, so this cast holds. Inserting at rows 1 and 2
    // puts the two label edits between the start-column row and the buttons.
    auto* labels = static_cast<QFormLayout*>(columns->layout());
    labels->insertRow(1, nameLabel_);
    labels->insertRow(2, valueLabel_);
    pages_->addTab(named(columns, "TabSheet20"), QStringLiteral("Имена характеристик из заголовков в новые столбцы"));
    QWidget* pairs = buildPage(pairsStart_, "SpinEdit1", "Label1", pairsButton_, "Button1", "Button2");
    pages_->addTab(named(pairs, "TabSheet1"), QStringLiteral("Имена характеристик из ячеек в заголовки"));
    QWidget* names = buildPage(namesStart_, "SpinEdit60", "Label75", namesButton_, "Button56", "Button57");
    // The separator edit sits only on this page, between its start column and its buttons, yet
    // settings() reads it for every kind.
    static_cast<QFormLayout*>(names->layout())->insertRow(1, separator_);
    pages_->addTab(named(names, "TabSheet21"), QStringLiteral("Имена характеристик из заголовков в ячейки"));
    pages_->setCurrentIndex(0);

    auto* panel = named(new QWidget(this), "Panel1");
    gauge_ = named(new QProgressBar(panel), "Gauge1");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    stopButton_ = named(new QPushButton(QStringLiteral("Остановить"), panel), "Button3");
    stopButton_->setEnabled(false);
    auto* bottom = new QHBoxLayout(panel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(gauge_, 1);
    bottom->addWidget(stopButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(panel);
    resize(520, 260);

    connect(columnsButton_, &QPushButton::clicked, this, guarded([this] { run(RebuildKind::ColumnsToPairs); }));
    connect(pairsButton_, &QPushButton::clicked, this, guarded([this] { run(RebuildKind::PairsToColumns); }));
    connect(namesButton_, &QPushButton::clicked, this, guarded([this] { run(RebuildKind::NamesIntoCells); }));
    // This only raises the flag. The button disables itself, so further presses do nothing until
    // run enables it again for the next rebuild.
    connect(stopButton_, &QPushButton::clicked, this, [this] {
        t_Stop22 = true;
        stopButton_->setEnabled(false);
    });
    closeOnEscape(this, "Esc");

    // Only the first page's start column and the two label edits get a binding here. SpinEdit1,
    // SpinEdit60 and the separator start from the values set above.
    bindSpinBox(QStringLiteral("F22_SPIN36"), columnsStart_);
    bindLineEdit(QStringLiteral("F22_EDIT1"), nameLabel_);
    bindLineEdit(QStringLiteral("F22_EDIT2"), valueLabel_);
}

QWidget* TableRebuildWindow::buildPage(QSpinBox*& start, const char* spinName, const char* labelName,
                                       QPushButton*& runButton, const char* runName, const char* helpName,
                                       const QString& helpHint)
{
    auto* page = new QWidget(pages_);
    start = named(new QSpinBox(page), spinName);
    // Start columns are counted from 1 up to 100000, with 2 as the default.
    start->setRange(1, 100000);
    start->setValue(2);
    // The spin box and the run button are handed back through the reference parameters, so the
    // constructor's members point at them before any run reads them.
    runButton = named(new QPushButton(kRunCaption, page), runName);
    QFont bold = runButton->font();
    bold.setBold(true);
    runButton->setFont(bold);
    auto* help = named(new QPushButton(QStringLiteral("Справка"), page), helpName);
    help->setToolTip(helpHint);
    // Every page's help button goes to the same sayNoHelpPages handler. helpHint only sets the
    // tooltip, which stays empty when the default is used.
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* layout = new QFormLayout(page);
    layout->addRow(named(new QLabel(kStartCaption, page), labelName), start);
    layout->addRow(buttons);
    return page;
}

RebuildSettings TableRebuildWindow::settings(RebuildKind kind) const
{
    RebuildSettings s;
    s.kind = kind;
    // Each kind takes its start column from its own page. For NamesIntoCells with SpinEdit60 at 5,
    // startColumn is 5 whatever the other two spin boxes hold.
    switch (kind) {
    case RebuildKind::PairsToColumns:
        s.startColumn = pairsStart_->value();
        break;
    case RebuildKind::ColumnsToPairs:
        s.startColumn = columnsStart_->value();
        break;
    case RebuildKind::NamesIntoCells:
        s.startColumn = namesStart_->value();
        break;
    }
    // The label and separator texts are copied for every kind, even though each of these edits
    // sits on a single page.
    s.nameLabel = nameLabel_->text();
    s.valueLabel = valueLabel_->text();
    s.separator = separator_->text();
    return s;
}

RebuildResult TableRebuildWindow::run(RebuildKind kind)
{
    // When runMayStart refuses, given running_, the caller gets a default-constructed
    // RebuildResult and no control changes.
    if (!runMayStart(running_))
        return {};
    const RebuildSettings s = settings(kind);
    // All three run buttons are off: a second rebuild must not start while events run.
    running_ = true;
    // This lives until run returns. Whatever triggers the listed stop only sets t_Stop22, so it
    // ends this rebuild just as the stop button would.
    const RunStops::Listed listed(sheetRunStops(), [this] { t_Stop22 = true; });
    for (QPushButton* b : {pairsButton_, columnsButton_, namesButton_})
        b->setEnabled(false);
    stopButton_->setEnabled(true);
    // Cleared before the pump: a stop pressed there ends the run before its first row.
    t_Stop22 = false;
    host().pump();
    // The rebuild works on model_ directly. Each progress value goes straight into the 0..100
    // gauge, and t_Stop22 is passed so that a stop reaches the rebuild.
    const RebuildResult result = runTableRebuild(model_, s, t_Stop22, [this](int p) { gauge_->setValue(p); });
    // The buttons come back, and running_ clears, only once the rebuild has returned, so until
    // then runMayStart sees a run in progress.
    for (QPushButton* b : {pairsButton_, columnsButton_, namesButton_})
        b->setEnabled(true);
    stopButton_->setEnabled(false);
    running_ = false;
    return result;
}

}  // namespace korvel
