/*
 * Builds the window that merges the listed CSV files. It holds a list managed by tool buttons, two
 * tab pages that select the merge (by column names with optional key columns, or plain) and a
 * read-only field for the result path. runMerge reads the controls and the program's CSV options
 * into one settings record, runs the merge of the active page and shows the path it returns.
 * openResult and showResultInFolder then act on that path; openResult reads the file with the
 * options runMerge stored. The list, key, separator, header-row and check-box controls are tied to
 * stored settings.
 */
#include "filetools/ui/merge_files_window.h"

#include "filetools/csv_merge.h"
#include "filetools/ui/file_list_actions.h"
#include "filetools/ui/file_tool_controls.h"
#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/show_in_folder.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/host.h"
#include "workbook/sheet_files.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Shown both as the check box's tooltip and as the first paragraph of the keys help.
const QString kKeysHint =
    QStringLiteral("Ряды будут объединяться по найденным соответствиям ячеек из пары указанных ключевых столбцов");

QString keysHelp()
{
    // A blank line (two CR LF pairs) separates the hint from the syntax notes that follow.
    return kKeysHint + QStringLiteral("\r\n\r\n") +
           QStringLiteral("номера ключевых столбцов указываются через символ черты (например: 1-1 или 1-2)\r\n"
                          "пары номеров ключевых столбцов указываются через символ вертикальной черты (если "
                          "соответствия при использовании первой пары не найдены, будет использована следующая "
                          "пара)\r\n\r\n"
                          "вместо пары чисел можно указать одно число (тогда второе найдется по названию "
                          "указанного столбца автоматически)\r\n\r\n"
                          "также (вместо пары чисел) можно указать название (и режим поиска) ключевых столбцов "
                          "(для автоматического поиска номеров столбцов), например:\r\n"
                          "артикул{EXACT}\r\n"
                          "арт{ENTRY}\r\n"
                          "режимы поиска: {EXACT} - поиск точного соответствия, {ENTRY} - поиск вхождения");
}

}  // namespace

MergeFilesWindow::MergeFilesWindow(std::function<void()> showCsvOptions, QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral(" Слияние нескольких таблиц CSV"));

    files_ = named(new QListWidget(this), "ListBox2");
    auto* chooseLabel = named(new ClickableLabel(QStringLiteral("Укажите файлы для объединения"), this), "Label58");
    auto* tools = new QHBoxLayout;
    tools->addWidget(chooseLabel);
    const QList<QToolButton*> toolList = makeToolButtons(this, {
        {"Image14", QStringLiteral("Указать файлы (работает мультиселект)"), [this] { addChosenFiles(files_); },
         QStyle::SP_FileIcon},
        {"Image27", QStringLiteral("Вставить из буфера список локальных путей к файлам (или список URL)"),
         [this] { pasteFileLines(files_); }, QStyle::SP_FileDialogContentsView},
        {"Image28", QStringLiteral("Открыть выбранный файл в редакторе CSV"), [this] { openSelectedFile(files_); },
         QStyle::SP_DialogOpenButton},
        {"Image19", QStringLiteral("Поднять выбранный элемент списка на 1 позицию вверх"),
         [this] { moveSelectedUp(files_); }, QStyle::SP_ArrowUp},
        {"Image17", QStringLiteral("Очистить список"), [this] { files_->clear(); }, QStyle::SP_TrashIcon},
        {"Image18", QStringLiteral("Удалить выбранный файл из списка"), [this] { deleteSelected(files_); },
         QStyle::SP_DialogDiscardButton},
        {"Image15", QStringLiteral("Опции загрузки/сохранения (выбор кодировки и разделителей CSV)"), showCsvOptions,
         QStyle::SP_FileDialogDetailedView},
    });
    // makeToolButtons only creates the buttons; placing them in the row, in spec order, is done
    // here.
    for (QToolButton* button : toolList)
        tools->addWidget(button);
    tools->addStretch();
    // Clicking the label does the same as the first tool button.
    connect(chooseLabel, &ClickableLabel::clicked, this, [this] { addChosenFiles(files_); });

    pages_ = named(new QTabWidget(this), "PageControl2");
    auto* byNames = named(new QWidget(pages_), "TabSheet15");
    auto* plain = named(new QWidget(pages_), "TabSheet16");
    // byNames must stay the first tab: runMerge picks the merge by index 0, so reordering the tabs
    // would swap the two merges.
    pages_->addTab(byNames, QStringLiteral("С автоматическим распределением данных по столбцам"));
    pages_->addTab(plain, QStringLiteral("Простое объединение"));

    useKeys_ = named(new QCheckBox(QStringLiteral("Использовать ключевые столбцы для объединения"), byNames),
                     "CheckBox32");
    useKeys_->setToolTip(kKeysHint);
    // "1-1" is only the starting text; the binding below is applied after it.
    keys_ = named(new QLineEdit(QStringLiteral("1-1"), byNames), "Edit47");
    auto* keysHelpPicture = named(new QLabel(QStringLiteral("?"), byNames), "Image29");
    keysHelpPicture->setToolTip(keysHelp());
    addUnmatched_ = named(new QCheckBox(QStringLiteral("Дозапись столбцов"), byNames), "CheckBox34");
    addUnmatched_->setToolTip(QStringLiteral("Дозаписывать и не найденные по ключевым столбцам ряды"));
    addingSeparator_ = named(new QLineEdit(byNames), "Edit48");
    const QString separatorHint = QStringLiteral(
        "Если указать разделитель, то, при записи данных в ячеки смежных рядов, будет происходить не перезапись, а "
        "добавление данных через указанный разделитель");
    addingSeparator_->setToolTip(separatorHint);
    auto* separatorLabel = named(new QLabel(QStringLiteral("Разделитель"), byNames), "Label80");
    separatorLabel->setToolTip(separatorHint);
    auto* namesLayout = new QGridLayout(byNames);
    namesLayout->addWidget(useKeys_, 0, 0);
    namesLayout->addWidget(keys_, 0, 1);
    namesLayout->addWidget(keysHelpPicture, 0, 2);
    namesLayout->addWidget(addUnmatched_, 1, 0);
    namesLayout->addWidget(separatorLabel, 2, 0);
    namesLayout->addWidget(addingSeparator_, 2, 1);

    // The header-row count sits only on the plain page, yet runMerge passes it as FirstRowsCount
    // whichever page is active.
    headerRows_ = spinBox(plain, "SpinEdit52", 0, 777777777, 1);
    auto* plainLayout = new QGridLayout(plain);
    plainLayout->addWidget(new QLabel(QStringLiteral("Количество строк шапки CSV в каждом файле"), plain), 0, 0);
    plainLayout->addWidget(headerRows_, 0, 1);
    // The empty second row takes the extra height, which keeps the spin box at the top of the
    // page.
    plainLayout->setRowStretch(1, 1);

    run_ = named(new QPushButton(QStringLiteral("Объединить"), this), "Button49");
    result_ = named(new QLineEdit(this), "Edit38");
    // The path is filled only by runMerge, which sets resultOptions_ in the same call. openResult
    // therefore reads the file with the options of the run that produced it.
    result_->setReadOnly(true);
    auto* open = named(new QPushButton(QStringLiteral("Открыть в редакторе CSV"), this), "Button50");
    auto* show = named(new QPushButton(QStringLiteral("Показать в папке"), this), "Button51");
    auto* help = named(new QPushButton(QStringLiteral("Справка"), this), "Button1");
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(QStringLiteral("Результат"), this));
    resultRow->addWidget(result_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(open);
    buttons->addWidget(show);
    buttons->addStretch();
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(files_, 1);
    layout->addWidget(pages_);
    layout->addLayout(resultRow);
    layout->addLayout(buttons);
    resize(680, 480);

    // The run and open handlers are wrapped in guarded; showing the folder and the help are
    // connected directly.
    connect(run_, &QPushButton::clicked, this, guarded(this, &MergeFilesWindow::runMerge));
    connect(open, &QPushButton::clicked, this, guarded(this, &MergeFilesWindow::openResult));
    connect(show, &QPushButton::clicked, this, &MergeFilesWindow::showResultInFolder);
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    bindSpinBox(QStringLiteral("F21_SPIN52"), headerRows_);
    bindLineEdit(QStringLiteral("F21_EDIT47"), keys_);
    bindLineEdit(QStringLiteral("F21_EDIT48"), addingSeparator_);
    bindListItems(QStringLiteral("F21_LB2"), files_);
    bindCheck(QStringLiteral("F21_CHCK34"), addUnmatched_);
    bindCheck(QStringLiteral("F21_CHCK32"), useKeys_);
}

void MergeFilesWindow::showWindow()
{
    bringForward(this);
}

void MergeFilesWindow::runMerge()
{
    // The button is disabled and relabelled, and processEvents repaints it before the merge call
    // runs. The label and enabled state are restored after the call returns.
    run_->setEnabled(false);
    run_->setText(QStringLiteral("Идет обработка..."));
    QApplication::processEvents();
    // Encodings, separator and container come from the program's CSV options, not from this
    // window. Both encodings are passed: one for reading the sources, one for writing the result.
    const CsvOptions& o = csvOptions();
    CsvMergeSettings s;
    // The files go as one text, one path a line, in list order.
    s.FilePaths = fileListText(files_);
    s.LoadEncodingType = o.loadEncoding;
    s.SaveEncodingType = o.saveEncoding;
    s.Separator = o.loadSeparator;
    s.Container = o.loadContainer;
    s.UseKeyColumns = useKeys_->isChecked();
    s.KeyColumnsValues = keys_->text();
    s.ADDNotMatchedRows = addUnmatched_->isChecked();
    s.ADDingCellsDataSeparator = addingSeparator_->text();
    s.FirstRowsCount = headerRows_->value();
    // Index 0 is the by-names page, which runs MergeCSVFiles with the key settings. Any other page
    // runs MergeCSVFiles2.
    const bool byNames = pages_->currentIndex() == 0;
    result_->setText(byNames ? MergeCSVFiles(s) : MergeCSVFiles2(s));
    // The result is read back with ";" and "\"" regardless of the sources' separator and
    // container, in the encoding chosen for saving. With saveEncoding 2 the load encoding is 2,
    // otherwise 3.
    resultOptions_ = resultReadOptions(s.SaveEncodingType, QStringLiteral(";"), QStringLiteral("\""));
    run_->setText(QStringLiteral("Объединить"));
    run_->setEnabled(true);
}

void MergeFilesWindow::openResult()
{
    const QString name = ClearStringTails(result_->text());
    // An empty path, or one that no longer names an existing file, only gets a message.
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        host().message(QStringLiteral("Файла не существует"));
        return;
    }
    openFileInNewSheet(name, resultOptions_);
}

void MergeFilesWindow::showResultInFolder()
{
    const QString name = ClearStringTails(result_->text());
    // Only emptiness is checked here, not whether the file still exists. An empty field means no
    // run in this window has produced a path.
    if (name.isEmpty()) {
        host().message(QStringLiteral("Сначала выполните объединение!"));
        return;
    }
    showFileInFolder(name);
}

}  // namespace korvel
