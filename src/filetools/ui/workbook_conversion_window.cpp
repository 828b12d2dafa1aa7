/*
 * Builds the converter window: a workbook list filled from a tool bar, separator, container and
 * encoding controls, Run and Stop buttons, two progress bars and a list of written CSV files.
 * runConversion collects the list and settings, then hands convertWorkbooks callbacks that drive
 * the buttons, gauges and result list, plus a reference to t_F9Stop. The Stop button raises that
 * flag, which the conversion checks between files and rows. The list, separator, container and
 * encoding choice are tied to stored settings.
 */
#include "filetools/ui/workbook_conversion_window.h"

#include "filetools/file_tool_runs.h"
#include "filetools/ui/file_list_actions.h"
#include "filetools/ui/file_tool_controls.h"
#include "filetools/workbook_conversion.h"
#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/host.h"
#include "workbook/sheet_files.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

WorkbookConversionWindow::WorkbookConversionWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("XLSX CSV Converter"));
    auto* pages = named(new QTabWidget(this), "PageControl1");
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("XLSX > CSV"));

    workbooks_ = named(new QListWidget(page), "ListBox1");
    auto* bar = named(new QToolBar(page), "ToolBar1");
    // Icons with their hints, as in the other file tools: four captions side by side do not fit the
    // window, and the last would hide behind the tool bar's overflow arrow.
    const QList<QToolButton*> tools = makeToolButtons(bar, {
        {"ToolButton1", QStringLiteral("добавить файлы"),
         [this] {
             // The dialog also offers CSV files, but convertWorkbooks converts only paths ending
             // in .xlsx or .xls, in any letter case, and passes over the rest.
             const QString filter = kWorkbookFileFilter + QStringLiteral(";;CSV Files (*.csv)");
             workbooks_->addItems(host().chooseOpenFiles(QStringLiteral("добавить файлы"), filter));
         },
         QStyle::SP_FileIcon},
        {"ToolButton5", QStringLiteral("вставить элементы из буфера"), [this] { pasteFileLines(workbooks_); },
         QStyle::SP_FileDialogContentsView},
        {"ToolButton3", QStringLiteral("очистить список"), [this] { workbooks_->clear(); }, QStyle::SP_TrashIcon},
        {"ToolButton4", QStringLiteral("удалить выделенный элемент"), [this] { deleteSelected(workbooks_); },
         QStyle::SP_DialogDiscardButton},
    });
    for (QToolButton* button : tools)
        bar->addWidget(button);
    // ";" and "\"" are starting texts. An empty container writes cells unquoted; otherwise each
    // cell is wrapped and inner containers are doubled, so a"b becomes "a""b".
    separator_ = named(new QLineEdit(QStringLiteral(";"), page), "Edit1");
    container_ = named(new QLineEdit(QStringLiteral("\""), page), "Edit2");
    // UTF8 makes each file UTF-8 with a leading byte-order mark; ANSI otherwise.
    const EncodingPair encodings = encodingPair("RadioButton1", "RadioButton2", page);
    ansi_ = encodings.ansi;
    utf8_ = encodings.utf8;
    run_ = named(new QPushButton(QStringLiteral("Преобразовать"), page), "Button1");
    stopButton_ = named(new QPushButton(QStringLiteral("Остановить"), page), "Button2");
    // Enabled only while a run is in progress, by the started callback below.
    stopButton_->setEnabled(false);
    results_ = named(new QListWidget(page), "ListBox2");
    auto* copy = named(new QPushButton(QStringLiteral("скопировать результат в буфер"), page), "Button4");
    auto* help = named(new QPushButton(QStringLiteral("Справка"), page), "Button3");
    filesGauge_ = named(new QProgressBar(page), "Gauge1");
    rowsGauge_ = named(new QProgressBar(page), "Gauge2");

    auto* options = new QGridLayout;
    options->addWidget(named(new QLabel(QStringLiteral("Разделитель ячеек"), page), "Label1"), 0, 0);
    options->addWidget(separator_, 0, 1);
    options->addWidget(named(new QLabel(QStringLiteral("Ограничитель ячеек"), page), "Label2"), 1, 0);
    options->addWidget(container_, 1, 1);
    options->addWidget(ansi_, 2, 0);
    options->addWidget(utf8_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(stopButton_);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(help);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(bar);
    pageLayout->addWidget(workbooks_, 1);
    pageLayout->addLayout(options);
    pageLayout->addLayout(buttons);
    pageLayout->addWidget(filesGauge_);
    pageLayout->addWidget(rowsGauge_);
    pageLayout->addWidget(results_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(560, 560);

    connect(run_, &QPushButton::clicked, this, guarded(this, &WorkbookConversionWindow::runConversion));
    // The flag is read by reference during the run, so a click takes effect at the next file or
    // row that checks it.
    connect(stopButton_, &QPushButton::clicked, this, [this] { t_F9Stop = true; });
    connect(copy, &QPushButton::clicked, this, [this] {
        if (results_->count() == 0)
            host().message(QStringLiteral("Список файлов с результатом пустой. Сначала добавьте файлы и выполните их "
                                          "преобразование."));
        else
            host().setClipboardText(fileListText(results_));
    });
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    bindListItems(QStringLiteral("F9_LB1"), workbooks_);
    bindLineEdit(QStringLiteral("F9_EDIT1"), separator_);
    bindLineEdit(QStringLiteral("F9_EDIT2"), container_);
    bindRadioGroup(QStringLiteral("F9_RB1"), {ansi_, utf8_});
}

void WorkbookConversionWindow::showWindow()
{
    bringForward(this);
}

void WorkbookConversionWindow::runConversion()
{
    // Cleared first, so a Stop pressed during an earlier run does not end this one at once.
    t_F9Stop = false;
    QStringList items;
    for (int i = 0; i < workbooks_->count(); ++i)
        items << workbooks_->item(i)->text();
    WorkbookConversionSettings s;
    s.separator = separator_->text();
    s.container = container_->text();
    s.utf8 = utf8_->isChecked();
    // Lives until the method returns, given a callback that raises the same stop flag as the Stop
    // button.
    const FileToolRun listed([this] { t_F9Stop = true; });
    WorkbookConversionProgress progress;
    // Called only when the list is not empty. With no items, convertWorkbooks shows a message and
    // returns, leaving the buttons and the last results untouched.
    progress.started = [this] {
        run_->setEnabled(false);
        stopButton_->setEnabled(true);
        results_->clear();
        // processEvents repaints the disabled button and the cleared list before the first
        // workbook is read.
        QApplication::processEvents();
    };
    // Percent of the list handled, rounded, counting skipped items too. With 3 items the gauge
    // shows 33, 67, then 100.
    progress.files = [this](int percent) { filesGauge_->setValue(percent); };
    // Rows of the current workbook. The gauge is reset to 0 before each workbook and set to 100
    // after a committed write.
    progress.rows = [this](int percent) { rowsGauge_->setValue(percent); };
    // Only committed CSV files reach the list; failed or stopped files do not.
    progress.written = [this](const QString& csv) { results_->addItem(csv); };
    convertWorkbooks(items, s, progress, t_F9Stop);
    // Restored after every return of convertWorkbooks, including the one where nothing started.
    run_->setEnabled(true);
    stopButton_->setEnabled(false);
}

}  // namespace korvel
