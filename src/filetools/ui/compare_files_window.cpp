/*
 * Builds a tool window where the user keeps an ordered list of CSV paths and a key-column text,
 * then runs CompareCSVFiles on them. The toolbar edits the list through the shared file-list
 * helpers, and the list and key text are bound to settings. runCompare copies the program-wide CSV
 * options into the compare settings, runs it and shows the result file name and row count. It also
 * stores in resultOptions_ how the result was written, so openResult can read that file back with
 * the same encoding, separator and container.
 */
#include "filetools/ui/compare_files_window.h"

#include "filetools/csv_compare.h"
#include "filetools/ui/file_list_actions.h"
#include "filetools/ui/file_tool_controls.h"
#include "workbook/command_guard.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/sheet_files.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

// `showCsvOptions` is not called here; it becomes the action of the last toolbar button.
CompareFilesWindow::CompareFilesWindow(std::function<void()> showCsvOptions, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Обработка CSV файлов"));

    auto* pages = named(new QTabWidget(this), "PageControl1");
    auto* page = named(new QWidget(pages), "TabSheet1");
    pages->addTab(page, QStringLiteral("Сравнить несколько CSV"));

    auto* bar = named(new QToolBar(page), "ToolBar1");
    files_ = named(new QListWidget(page), "ListBox1");
    // The buttons come back in the order listed and are placed on the bar in that order below.
    const QList<QToolButton*> tools = makeToolButtons(bar, {
        {"ToolButton1", QStringLiteral("добавить файлы (первый файл в списке является главным)"),
         [this] { addChosenFiles(files_); }, QStyle::SP_FileIcon},
        {"ToolButton4", QStringLiteral("переместить выбранный файл на 1 позицию выше"),
         [this] { moveSelectedUp(files_); },
         QStyle::SP_ArrowUp},
        {"ToolButton9", QStringLiteral("Вставить список файлов из буфера"), [this] { pasteFileLines(files_); },
         QStyle::SP_FileDialogContentsView},
        {"ToolButton5", QStringLiteral("очистить список"), [this] { files_->clear(); }, QStyle::SP_TrashIcon},
        {"ToolButton6", QStringLiteral("удалить выбранный файл"), [this] { deleteSelected(files_); },
         QStyle::SP_DialogDiscardButton},
        {"ToolButton3", QStringLiteral("открыть выделенный файл в редакторе"), [this] { openSelectedFile(files_); },
         QStyle::SP_DialogOpenButton},
        {"ToolButton8", QStringLiteral("Опции загрузки и сохранения CSV"), showCsvOptions,
         QStyle::SP_FileDialogDetailedView},
    });
    for (QToolButton* button : tools)
        bar->addWidget(button);

    // "1-1" is only the starting text; runCompare passes the box's text unparsed as
    // KeyColumnsValues.
    keys_ = named(new QLineEdit(QStringLiteral("1-1"), page), "Edit1");
    result_ = named(new QLineEdit(page), "Edit2");
    // Only runCompare writes this box, and openResult reads the file name from it.
    result_->setReadOnly(true);
    written_ = named(new QLabel(QStringLiteral("Строк записано"), page), "Label1");
    run_ = named(new QPushButton(QStringLiteral("Обработать файлы"), page), "Button1");
    auto* open = named(new QPushButton(QStringLiteral("Открыть файл в редакторе"), page), "Button2");
    auto* help = named(new QPushButton(QStringLiteral("Справка"), page), "Button3");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Укажите номера ключевых столбцов"), page), 0, 0);
    grid->addWidget(keys_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Файл с результатом"), page), 1, 0);
    grid->addWidget(result_, 1, 1);
    grid->addWidget(written_, 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(open);
    buttons->addStretch();
    buttons->addWidget(help);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(bar);
    pageLayout->addWidget(files_, 1);
    pageLayout->addLayout(grid);
    pageLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(640, 420);

    // Both handlers go through guarded(...), unlike the help button.
    connect(run_, &QPushButton::clicked, this, guarded(this, &CompareFilesWindow::runCompare));
    connect(open, &QPushButton::clicked, this, guarded(this, &CompareFilesWindow::openResult));
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    // These tags tie the file list and the key text to the program's settings.
    bindListItems(QStringLiteral("F2_LB1"), files_);
    bindLineEdit(QStringLiteral("F2_EDIT1"), keys_);
}

void CompareFilesWindow::showWindow()
{
    bringForward(this);
}

void CompareFilesWindow::runCompare()
{
    // The compare runs on the GUI thread and blocks it, so the button is disabled first and events
    // are processed to paint that state; this also keeps a second click from queuing another run.
    run_->setEnabled(false);
    QApplication::processEvents();
    const CsvOptions& o = csvOptions();
    CsvCompareSettings s;
    // The paths go in list order, and the first one is treated as the main file.
    s.FilePaths = fileListText(files_);
    s.LoadEncodingType = o.loadEncoding;
    s.SaveEncodingType = o.saveEncoding;
    s.LoadSep = o.loadSeparator;
    s.LoadContainer = o.loadContainer;
    s.SaveSep = o.saveSeparator;
    s.SaveContainer = o.saveContainer;
    s.KeyColumnsValues = keys_->text();
    const CsvCompareResult r = CompareCSVFiles(s);
    // Derived from the save-side options, not the load-side ones, because the result file was
    // written with them.
    resultOptions_ = resultReadOptions(s.SaveEncodingType, s.SaveSep, s.SaveContainer);
    result_->setText(r.fileName);
    written_->setText(QStringLiteral("Строк записано: ") + QString::number(r.t_WritedCSVRows));
    run_->setEnabled(true);
}

void CompareFilesWindow::openResult()
{
    // Opens whatever name the result box holds, with the options saved by the last run.
    openFileInNewSheet(result_->text(), resultOptions_);
}

}  // namespace korvel
