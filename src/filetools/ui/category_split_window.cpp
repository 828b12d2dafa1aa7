/*
 * Builds the window that splits the active sheet into files by the values of one column and runs
 * splitByCategory. runSplit reads the column number, header rows, row limit and empty-column
 * choice from the form. It takes the separator, container and encoding from the global save
 * options and works on the active sheet's grid inside readActiveSheet. It also stores
 * resultOptions_, which openSelected uses to read any result file back. The results list and a
 * summary of files and rows are filled after the split returns.
 */
#include "filetools/ui/category_split_window.h"

#include "filetools/category_split.h"
#include "filetools/ui/file_list_actions.h"
#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/show_in_folder.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/csv_options.h"
#include "workbook/host.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

CategorySplitWindow::CategorySplitWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QStringLiteral(" Разбивка открытого CSV"));

    auto* group = named(new QGroupBox(QStringLiteral(" Разбивка по рубрикам "), this), "GroupBox1");
    // The column count starts at 1; header rows start at 1 and may be 0.
    categoryColumn_ = spinBox(group, "SpinEdit55", 1, 777777777, 1);
    headerRows_ = spinBox(group, "SpinEdit56", 0, 777777777, 1);
    // A limit of 0, the start value, switches the per-file row limit off, as the label states.
    maxRows_ = spinBox(group, "SpinEdit57", 0, 777777777, 0);
    maxRows_->setSingleStep(1000);
    removeEmpty_ = named(new QCheckBox(QStringLiteral("Удалять пустые столбцы"), group), "CheckBox28");
    removeEmpty_->setToolTip(QStringLiteral("удалять пустые столбцы в полученных файлах"));
    auto* form = new QGridLayout(group);
    auto label = [group](const QString& text, const char* name) { return named(new QLabel(text, group), name); };
    form->addWidget(label(QStringLiteral("Укажите номер столбца с названиями рубрик"), "Label64"), 0, 0);
    form->addWidget(categoryColumn_, 0, 1);
    form->addWidget(label(QStringLiteral("Сколько первых строк считать шапкой CSV"), "Label65"), 1, 0);
    form->addWidget(headerRows_, 1, 1);
    form->addWidget(label(QStringLiteral("Максимум строк в каждом файле (0 - опция отключена)"), "Label67"), 2, 0);
    form->addWidget(maxRows_, 2, 1);
    form->addWidget(removeEmpty_, 3, 0, 1, 2);

    summary_ = named(new QLabel(QStringLiteral("Полученные файлы"), this), "Label66");
    results_ = named(new QListWidget(this), "ListBox3");
    results_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* showButton = named(new QToolButton(this), "Image21");
    showButton->setToolTip(QStringLiteral(
        "Открыть папку с выбранным файлом (двойной клик по элементу списка для открытия файла в редакторе)"));
    showButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* copyButton = named(new QToolButton(this), "Image22");
    copyButton->setToolTip(
        QStringLiteral("Скопировать все адреса файлов в буфер (для копирования выделенного нажмите ctrl+c)"));
    copyButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    gauge_ = named(new QProgressBar(this), "Gauge1");
    gauge_->hide();
    run_ = named(new QPushButton(QStringLiteral("Выполнить разбивку"), this), "Button52");
    auto* help = named(new QPushButton(QStringLiteral("Справка"), this), "Button1");

    auto* resultsHeader = new QHBoxLayout;
    resultsHeader->addWidget(summary_, 1);
    resultsHeader->addWidget(showButton);
    resultsHeader->addWidget(copyButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addStretch();
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(resultsHeader);
    layout->addWidget(results_, 1);
    layout->addWidget(gauge_);
    layout->addLayout(buttons);
    resize(520, 460);

    // Double-clicking a result opens the selected result, as the button tooltip describes.
    connect(run_, &QPushButton::clicked, this, guarded(this, &CategorySplitWindow::runSplit));
    connect(results_, &QListWidget::itemDoubleClicked, this, guarded(this, &CategorySplitWindow::openSelected));
    connect(showButton, &QToolButton::clicked, this, &CategorySplitWindow::showSelectedInFolder);
    connect(copyButton, &QToolButton::clicked, this, &CategorySplitWindow::copyAllNames);
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    bindSpinBox(QStringLiteral("F20_SPIN55"), categoryColumn_);
    bindSpinBox(QStringLiteral("F20_SPIN56"), headerRows_);
    bindSpinBox(QStringLiteral("F20_SPIN57"), maxRows_);
    bindCheck(QStringLiteral("F20_CHCK28"), removeEmpty_);
}

void CategorySplitWindow::showWindow()
{
    bringForward(this);
}

void CategorySplitWindow::runSplit()
{
    // Disables the button and lets it repaint before the split occupies this thread.
    run_->setEnabled(false);
    QApplication::processEvents();
    results_->clear();
    const CsvOptions& o = csvOptions();
    CategorySplitSettings s;
    s.categoryColumn = categoryColumn_->value();
    s.headerRows = headerRows_->value();
    s.maxRows = maxRows_->value();
    s.removeEmptyColumns = removeEmpty_->isChecked();
    s.separator = o.saveSeparator;
    s.container = o.saveContainer;
    // Only an encoding of exactly 3 is kept; any other value becomes 2.
    s.saveEncoding = o.saveEncoding == 3 ? 3 : 2;
    // An empty save separator is read back as ";", so result files open with a usable separator.
    resultOptions_ = resultReadOptions(s.saveEncoding, s.separator.isEmpty() ? QStringLiteral(";") : s.separator,
                                       s.container);
    CategorySplitResult result;
    gauge_->setValue(0);
    gauge_->show();
    // The output folder comes from the active sheet's file name.
    const QString folder = categorySplitFolder(sheets().data(sheets().GETActiveDataIndex()).FileName);
    // The split runs inside the callback readActiveSheet is given, and result is captured by
    // reference to carry its outcome out.
    sheets().readActiveSheet([&](StringGrid& grid) {
        result = splitByCategory(grid, folder, s, [this](int percent) { gauge_->setValue(percent); });
    });
    gauge_->hide();
    results_->addItems(result.files);
    // For example, three files and 120 rows give "полученные файлы (3), всего записано строк: 120
    // (без учета шапок CSV)".
    summary_->setText(QStringLiteral("полученные файлы (") + QString::number(results_->count()) +
                      QStringLiteral("), всего записано строк: ") + QString::number(result.rowsWritten) +
                      QStringLiteral(" (без учета шапок CSV)"));
    run_->setEnabled(true);
}

void CategorySplitWindow::openSelected()
{
    // Opens with the options stored by the last runSplit, matching how those files were written.
    if (const QListWidgetItem* item = selectedItem(results_, kSelectFileFirst))
        openFileInNewSheet(item->text(), resultOptions_);
}

void CategorySplitWindow::showSelectedInFolder()
{
    // When nothing is selected, selectedItem is given the message text, and no folder is shown.
    if (const QListWidgetItem* item = selectedItem(results_, QStringLiteral("Сначала выберите файл в списке!")))
        showFileInFolder(item->text());
}

void CategorySplitWindow::copyAllNames()
{
    // Copies every listed name, not only the selected ones, with no trailing line break.
    if (results_->count() > 0)
        host().setClipboardText(fileListText(results_));
}

}  // namespace korvel
