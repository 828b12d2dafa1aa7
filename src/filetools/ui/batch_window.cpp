/*
 * Builds the window that runs one script over a list of CSV files and counts their products, and
 * wires its buttons to those runs. runBatch and countProducts copy the file list and the chosen
 * options into a BatchSettings. They pass it with a BatchReport of callbacks, which write log
 * lines, counters and gauge percentages into the window during the call. The stop_ flag reaches
 * the run through BatchSettings::stop. Input files open with the load options, and result files
 * open with the save options.
 */
#include "filetools/ui/batch_window.h"

#include "filetools/batch_run.h"
#include "filetools/file_tool_runs.h"
#include "filetools/ui/file_list_actions.h"
#include "filetools/ui/file_tool_controls.h"
#include "filetools/ui/filter_rows_settings_window.h"
#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/show_in_folder.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/sheet_files.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// One encoding, separator and container group; UTF8 checked, ";" and a double quote.
QGroupBox* optionsGroup(const QString& caption, const char* ansiName, const char* utf8Name, const char* sepName,
                        const char* contName, QRadioButton*& utf8, QLineEdit*& separator, QLineEdit*& container,
                        QWidget* parent)
{
    // The reference parameters set the caller's utf8, separator and container pointers, so the
    // window's members point at widgets owned by this box.
    auto* box = new QGroupBox(caption, parent);
    const EncodingPair encodings = encodingPair(ansiName, utf8Name, box);
    utf8 = encodings.utf8;
    separator = named(new QLineEdit(QStringLiteral(";"), box), sepName);
    container = named(new QLineEdit(QStringLiteral("\""), box), contName);
    // Row 0 holds the two encoding buttons, and rows 1 and 2 pair a caption with the separator and
    // container fields.
    auto* layout = new QGridLayout(box);
    layout->addWidget(encodings.ansi, 0, 0);
    layout->addWidget(utf8, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Разделитель ячеек"), box), 1, 0);
    layout->addWidget(separator, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ограничитель ячеек"), box), 2, 0);
    layout->addWidget(container, 2, 1);
    return box;
}

}  // namespace

BatchWindow::BatchWindow(FilterRowsSettingsWindow* filterSettings, QWidget* parent)
    : QWidget(parent, Qt::Tool), form65_(filterSettings)
{
    setObjectName(QStringLiteral("Form35"));
    setWindowTitle(QStringLiteral("Массовая обработка CSV файлов"));

    auto* bar = named(new QToolBar(this), "ToolBar1");
    // The macro entry is given no action of its own; the code below takes the last returned button
    // as this one and gives it a menu.
    const QList<QToolButton*> tools = makeToolButtons(bar, {
        {"ToolButton1", QStringLiteral("Добавить файлы используя файловый диалог системы"),
         [this] {
             // After the list changes, the run button caption is refreshed to show the new file
             // count.
             addChosenFiles(files_);
             updateRunCaption();
         },
         QStyle::SP_FileIcon},
        {"ToolButton2", QStringLiteral("Добавить CSV файлы из указанной папки"), [this] { addFolderFiles(); },
         QStyle::SP_DirIcon},
        {"ToolButton3", QStringLiteral("Очистить список файлов"),
         [this] {
             files_->clear();
             updateRunCaption();
         },
         QStyle::SP_TrashIcon},
        {"ToolButton4", QStringLiteral("Настройка макросов обработки CSV файлов"), {},
         QStyle::SP_FileDialogDetailedView},
    });
    for (QToolButton* button : tools)
        bar->addWidget(button);
    QToolButton* macros = tools.last();
    auto* menu = new QMenu(macros);
    auto* filterItem = named(menu->addAction(QStringLiteral("Настройка [FILTERROWS]")), "FILTERROWS1");
    macros->setMenu(menu);
    // With InstantPopup a click opens the menu at once, since this button has no action of its own
    // to run.
    macros->setPopupMode(QToolButton::InstantPopup);

    files_ = named(new QListWidget(this), "ListBox1");
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The window watches key presses on the file list, so that eventFilter can remove the selected
    // files on Delete or Backspace.
    files_->installEventFilter(this);
    script_ = named(new QPlainTextEdit(QStringLiteral("[SPLITCOLUMN]:1|,"), this), "SynEdit1");
    script_->setFont(QFont(QStringLiteral("Monospace")));
    log_ = named(new QPlainTextEdit(this), "SynEdit2");
    log_->setReadOnly(true);
    auto* loadBox = optionsGroup(QStringLiteral(" Загрузка "), "RadioButton1", "RadioButton2", "Edit1", "Edit2",
                                 loadUtf8_, loadSeparator_, loadContainer_, this);
    auto* saveBox = optionsGroup(QStringLiteral(" Сохранение "), "RadioButton3", "RadioButton4", "Edit3", "Edit4",
                                 saveUtf8_, saveSeparator_, saveContainer_, this);
    results_ = named(new QListWidget(this), "ListBox2");
    filesGauge_ = named(new QProgressBar(this), "Gauge1");
    actionGauge_ = named(new QProgressBar(this), "Gauge2");
    // The action gauge stays hidden until a run reports an action percentage, and runBatch hides
    // it again once the run returns.
    actionGauge_->hide();
    auto* status = named(new QStatusBar(this), "StatusBar1");
    panel0_ = new QLabel(status);
    panel0_->setMinimumWidth(264);
    panel1_ = new QLabel(status);
    status->addWidget(panel0_);
    // Stretch 1 gives the second panel the width left over after the first panel's minimum 264.
    status->addWidget(panel1_, 1);
    run_ = named(new QPushButton(QStringLiteral("Обработать файлы"), this), "Button1");
    count_ = named(new QPushButton(QStringLiteral("Посчитать товары"), this), "Button6");
    auto* openResult = named(new QPushButton(QStringLiteral("Открыть выбранный"), this), "Button4");
    openResult->setToolTip(QStringLiteral("Двойной клик по элементу"));
    auto* copy = named(new QPushButton(QStringLiteral("Скопировать в буфер"), this), "Button3");
    auto* explorer = named(new QPushButton(QStringLiteral("Проводник"), this), "Button5");
    auto* help = named(new QPushButton(QStringLiteral("Справка"), this), "Button2");

    auto* left = new QVBoxLayout;
    left->addWidget(bar);
    left->addWidget(files_, 2);
    left->addWidget(script_, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(loadBox);
    options->addWidget(saveBox);
    left->addLayout(options);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(run_);
    runRow->addWidget(count_);
    runRow->addStretch();
    runRow->addWidget(help);
    left->addLayout(runRow);
    auto* right = new QVBoxLayout;
    right->addWidget(log_, 2);
    right->addWidget(results_, 1);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->addWidget(openResult);
    resultButtons->addWidget(copy);
    resultButtons->addWidget(explorer);
    right->addLayout(resultButtons);
    right->addWidget(filesGauge_);
    right->addWidget(actionGauge_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(status);
    resize(900, 600);

    connect(filterItem, &QAction::triggered, form65_, &FilterRowsSettingsWindow::showWindow);
    connect(run_, &QPushButton::clicked, this, guarded(this, &BatchWindow::runBatch));
    connect(count_, &QPushButton::clicked, this, guarded(this, &BatchWindow::countProducts));
    // Listed input files open with the load options; results open with the save options, which
    // describe how the results were saved.
    connect(files_, &QListWidget::itemDoubleClicked, this,
            guarded([this](QListWidgetItem* item) { openFileInNewSheet(item->text(), loadOptions()); }));
    connect(results_, &QListWidget::itemDoubleClicked, this,
            guarded([this](QListWidgetItem* item) { openFileInNewSheet(item->text(), resultOptions()); }));
    connect(openResult, &QPushButton::clicked, this, guarded(this, &BatchWindow::openSelectedResult));
    connect(copy, &QPushButton::clicked, this, [this] {
        // With no results it shows a message instead; otherwise it copies the names joined by
        // fileListText plus a trailing CRLF.
        if (results_->count() == 0)
            host().message(QStringLiteral("Сначала обработайте файл(ы)"));
        else
            host().setClipboardText(fileListText(results_) + QStringLiteral("\r\n"));
    });
    connect(explorer, &QPushButton::clicked, this, [this] {
        // selectedResult falls back to the first result when none is selected; an empty list gives
        // "" and nothing is shown.
        const QString file = ClearStringTails(selectedResult());
        if (!file.isEmpty())
            showFileInFolder(file);
    });
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    // Only the file list and the script are bound to F35_ keys; the option fields and the results
    // list are not.
    bindListItems(QStringLiteral("F35_LB1"), files_);
    bindPlainText(QStringLiteral("F35_SYNEDIT1"), script_);
}

void BatchWindow::showWindow()
{
    bringForward(this);
}

CsvOptions BatchWindow::loadOptions() const
{
    CsvOptions o = csvOptions();
    // UTF8 maps to encoding 3 and ANSI to 2, while the other fields keep the values from
    // csvOptions().
    o.loadEncoding = loadUtf8_->isChecked() ? 3 : 2;
    o.loadSeparator = loadSeparator_->text();
    o.loadContainer = loadContainer_->text();
    return o;
}

CsvOptions BatchWindow::resultOptions() const
{
    // The save-side choices are packed as options for reading the result files back.
    return resultReadOptions(saveUtf8_->isChecked() ? 3 : 2, saveSeparator_->text(), saveContainer_->text());
}

void BatchWindow::updateRunCaption()
{
    run_->setText(QStringLiteral("Обработать файлы (") + QString::number(files_->count()) + QLatin1Char(')'));
}

void BatchWindow::setBusy(bool busy)
{
    run_->setEnabled(!busy);
    count_->setEnabled(!busy);
}

void BatchWindow::runBatch()
{
    // An empty list stops here, before any counter, log or gauge is cleared.
    if (files_->count() == 0) {
        host().message(QStringLiteral("Добавьте хотя бы 1 файл для обработки"));
        return;
    }
    auto showCounters = [this](qint64 loaded, qint64 saved) {
        panel0_->setText(QStringLiteral("Всего загружено товаров: ") + QString::number(loaded));
        panel1_->setText(QStringLiteral("Всего сохранено товаров: ") + QString::number(saved));
    };
    // The counters start at zero and are set again from the result totals after the run returns.
    showCounters(0, 0);
    log_->clear();
    setBusy(true);
    filesGauge_->setValue(0);
    results_->clear();
    // Lets the cleared log, results and disabled buttons repaint before korvel::runBatch takes
    // over this thread until it returns.
    QApplication::processEvents();

    BatchSettings s;
    // Files go to the run in list order.
    for (int i = 0; i < files_->count(); ++i)
        s.files << files_->item(i)->text();
    s.script = script_->toPlainText();
    const CsvOptions load = loadOptions();
    const CsvOptions save = resultOptions();
    s.loadEncoding = load.loadEncoding;
    s.loadSeparator = load.loadSeparator;
    s.loadContainer = load.loadContainer;
    // The save settings come from the load fields of resultOptions(), the options for reading the
    // results back.
    s.saveEncoding = save.loadEncoding;
    s.saveSeparator = save.loadSeparator;
    s.saveContainer = save.loadContainer;
    s.filter = form65_->settings();
    // stop_ is reset so that a stop from an earlier run does not end this one; s.stop points at
    // it, and the hook held by listed sets it.
    stop_ = false;
    s.stop = &stop_;
    // listed is a local, so it and its stop hook last exactly the call to korvel::runBatch below.
    const FileToolRun listed([this] { stop_ = true; });
    BatchReport report;
    report.log = [this](const QString& line) { log_->appendPlainText(line); };
    report.counters = showCounters;
    report.filesGauge = [this](int percent) { filesGauge_->setValue(percent); };
    report.actionGauge = [this](int percent) {
        actionGauge_->show();
        actionGauge_->setValue(percent);
    };
    // The qualified name calls the free function, not this member of the same name.
    const BatchResult result = korvel::runBatch(s, report);
    actionGauge_->hide();
    // Result files are listed only after the whole run returns.
    results_->addItems(result.resultFiles);
    showCounters(result.loaded, result.saved);
    setBusy(false);
}

void BatchWindow::countProducts()
{
    if (files_->count() == 0) {
        host().message(QStringLiteral("Добавьте хотя бы 1 файл в список выше"));
        return;
    }
    panel1_->clear();
    log_->clear();
    setBusy(true);
    filesGauge_->setValue(0);
    results_->clear();
    panel0_->setText(QStringLiteral("Всего товаров: 0"));
    QApplication::processEvents();
    // Only the files and load settings are filled; the script, save options and filter stay at the
    // BatchSettings defaults.
    BatchSettings s;
    for (int i = 0; i < files_->count(); ++i)
        s.files << files_->item(i)->text();
    const CsvOptions load = loadOptions();
    s.loadEncoding = load.loadEncoding;
    s.loadSeparator = load.loadSeparator;
    s.loadContainer = load.loadContainer;
    stop_ = false;
    s.stop = &stop_;
    const FileToolRun listed([this] { stop_ = true; });
    BatchReport report;
    report.log = [this](const QString& line) { log_->appendPlainText(line); };
    // Only the first counter is shown, since counting loads files and saves nothing.
    report.counters = [this](qint64 total, qint64) {
        panel0_->setText(QStringLiteral("Всего товаров: ") + QString::number(total));
    };
    report.filesGauge = [this](int percent) { filesGauge_->setValue(percent); };
    const qint64 total = countBatchProducts(s, report);
    // The returned total is written again so the panel ends on the final count even if the last
    // report came earlier.
    panel0_->setText(QStringLiteral("Всего товаров: ") + QString::number(total));
    setBusy(false);
}

void BatchWindow::addFolderFiles()
{
    const QString chosen = host().chooseFolder(QStringLiteral("Select a directory"), QString());
    if (chosen.isEmpty())
        return;
    // The trailing slash lets folder + fileName form the path, e.g. "/data/in" becomes "/data/in/"
    // and then "/data/in/a.csv".
    QString folder = toPlatformPath(ClearStringTails(chosen));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Regular files only: a FIFO or device named "*.csv" would block the run that opens it.
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden,
                                                            QDir::Name);
    for (const QFileInfo& info : entries) {
        if (info.isFile())
            files_->addItem(folder + info.fileName());
    }
    // Found files are appended to the files already listed; duplicates are not checked.
    updateRunCaption();
}

QString BatchWindow::selectedResult()
{
    // With no selection, this selects the first row as a side effect, so later calls see it
    // selected.
    if (results_->selectedItems().isEmpty() && results_->count() > 0)
        results_->setCurrentRow(0);
    const QList<QListWidgetItem*> selected = results_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void BatchWindow::openSelectedResult()
{
    const QString file = selectedResult();
    if (file.isEmpty()) {
        host().message(kSelectFileFirst);
        return;
    }
    openFileInNewSheet(file, resultOptions());
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == files_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            // Deleting a QListWidgetItem removes it from its list; returning true keeps the key
            // from reaching the list.
            qDeleteAll(files_->selectedItems());
            return true;
        }
    }
    // Other events and other watched objects go on to the base handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
