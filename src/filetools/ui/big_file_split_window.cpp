/*
 * Builds the window that cuts one CSV file into parts and runs the cut through splitBigFile.
 * runSplit copies the file name, both encodings and the row counts into settings. It passes
 * callbacks that update the block and file counters and list each part. A start callback locks the
 * run button, clears the old list and records the parts' encoding. The stop button and the
 * FileToolRun hook both set t_StopCutting, the flag handed to splitBigFile, and openSelected reads
 * parts back with partsEncoding_.
 */
#include "filetools/ui/big_file_split_window.h"

#include "filetools/big_file_split.h"
#include "filetools/file_tool_runs.h"
#include "filetools/ui/file_list_actions.h"
#include "filetools/ui/file_tool_controls.h"
#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/host.h"
#include "workbook/sheet_files.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// An "ANSI" / "UTF8" pair under a caption, UTF8 checked.
QGroupBox* encodingBox(const QString& caption, const char* ansiName, const char* utf8Name, QRadioButton*& ansi,
                       QRadioButton*& utf8, QWidget* parent)
{
    // Returns both buttons through the reference parameters, so the window can read either one's
    // checked state.
    auto* box = new QGroupBox(caption, parent);
    const EncodingPair pair = encodingPair(ansiName, utf8Name, box);
    ansi = pair.ansi;
    utf8 = pair.utf8;
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(ansi);
    layout->addWidget(utf8);
    return box;
}

}  // namespace

BigFileSplitWindow::BigFileSplitWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form10"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral(" Нарезка CSV файлов"));

    file_ = named(new QLineEdit(this), "Edit1");
    auto* choose = named(new QPushButton(QStringLiteral("..."), this), "Button6");
    choose->setToolTip(QStringLiteral("выбрать файл"));
    auto* readBox = encodingBox(QStringLiteral("Кодировка открываемого файла"), "RadioButton1", "RadioButton2",
                                 readAnsi_, readUtf8_, this);
    auto* writeBox = encodingBox(QStringLiteral("Кодировка сохраняемого файла"), "RadioButton3", "RadioButton4",
                                  writeAnsi_, writeUtf8_, this);
    // Header rows range over 0–1000 and start at 1; parts hold 1 to 10,000,000 rows, starting at
    // 10000 and stepping by 1000.
    headerRows_ = spinBox(this, "SpinEdit2", 0, 1000, 1);
    rowsPerPart_ = spinBox(this, "SpinEdit1", 1, 10000000, 10000);
    rowsPerPart_->setSingleStep(1000);
    blocks_ = named(new QLabel(QStringLiteral("Блоков прочитано"), this), "Label1");
    files_ = named(new QLabel(QStringLiteral("Файлов создано"), this), "Label7");
    run_ = named(new QPushButton(QStringLiteral("Нарезать"), this), "Button3");
    stopButton_ = named(new QPushButton(QStringLiteral("остановить"), this), "Button2");
    // Stop stays disabled until a start is accepted, when the start callback enables it.
    stopButton_->setEnabled(false);
    parts_ = named(new QListWidget(this), "ListBox1");
    auto* copy = named(new QPushButton(QStringLiteral("скопировать файлы в буфер"), this), "Button4");
    auto* open = named(new QPushButton(QStringLiteral("открыть выбранный"), this), "Button5");
    auto* help = named(new QPushButton(QStringLiteral("справка"), this), "Button7");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(choose);
    auto* numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Количество строк шапки CSV"), this), 0, 0);
    numbers->addWidget(headerRows_, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("По сколько строк нарезать"), this), 1, 0);
    numbers->addWidget(rowsPerPart_, 1, 1);
    numbers->addWidget(named(new QLabel(QStringLiteral("Размер блока чтения: 10kk символов"), this), "Label5"), 2, 0);
    auto* counters = new QHBoxLayout;
    counters->addWidget(blocks_);
    counters->addWidget(files_);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(run_);
    runRow->addWidget(stopButton_);
    runRow->addStretch();
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(copy);
    listButtons->addWidget(open);
    listButtons->addStretch();
    listButtons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Укажите файл для нарезки"), this));
    layout->addLayout(fileRow);
    auto* encodings = new QHBoxLayout;
    encodings->addWidget(readBox);
    encodings->addWidget(writeBox);
    layout->addLayout(encodings);
    layout->addLayout(numbers);
    layout->addLayout(counters);
    layout->addLayout(runRow);
    layout->addWidget(parts_, 1);
    layout->addLayout(listButtons);
    resize(560, 480);

    connect(choose, &QPushButton::clicked, this, [this] {
        const QString name = host().chooseOpenFile(QStringLiteral("Выбрать файл"), QStringLiteral("CSV Files (*.csv)"));
        if (!name.isEmpty())
            file_->setText(name);
    });
    connect(run_, &QPushButton::clicked, this, guarded(this, &BigFileSplitWindow::runSplit));
    // This only raises the flag; the cut decides when to end.
    connect(stopButton_, &QPushButton::clicked, this, [this] { t_StopCutting = true; });
    connect(copy, &QPushButton::clicked, this, [this] {
        if (parts_->count() > 0)
            host().setClipboardText(fileListText(parts_) + QStringLiteral("\r\n"));
    });
    connect(open, &QPushButton::clicked, this, guarded(this, &BigFileSplitWindow::openSelected));
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);
    closeOnEscape(this, "Esc");

    bindLineEdit(QStringLiteral("F10_EDIT1"), file_);
    bindSpinBox(QStringLiteral("F10_SPIN1"), rowsPerPart_);
    bindSpinBox(QStringLiteral("F10_SPIN2"), headerRows_);
}

void BigFileSplitWindow::showWindow()
{
    bringForward(this);
}

void BigFileSplitWindow::runSplit()
{
    // Clears a stop left from an earlier cut so that it cannot end this one at once.
    t_StopCutting = false;
    BigFileSplitSettings s;
    s.fileName = file_->text();
    s.readUtf8 = readUtf8_->isChecked();
    s.writeUtf8 = writeUtf8_->isChecked();
    s.headerRows = headerRows_->value();
    s.rowsPerPart = rowsPerPart_->value();
    // Kept as a local, so its stop hook lasts exactly the splitBigFile call.
    const FileToolRun listed([this] { t_StopCutting = true; });
    splitBigFile(
        s,
        [this](int blocks, int files) {
            blocks_->setText(QStringLiteral("Блоков прочитано: ") + QString::number(blocks));
            files_->setText(QStringLiteral("Файлов создано: ") + QString::number(files));
        },
        t_StopCutting, [this](const QString& part) { parts_->addItem(part); },
        [this, writeUtf8 = s.writeUtf8] {
            // A start refused (no such file) leaves the last run's list as it was.
            run_->setEnabled(false);
            stopButton_->setEnabled(true);
            parts_->clear();
            // Records the write choice captured when the call began, 3 for UTF8 and 2 for ANSI,
            // for openSelected to read the new parts back.
            partsEncoding_ = writeUtf8 ? 3 : 2;
        });
    // Runs after splitBigFile returns, whether the start callback ran or not, leaving the buttons
    // ready for another cut.
    run_->setEnabled(true);
    stopButton_->setEnabled(false);
}

void BigFileSplitWindow::openSelected()
{
    const QListWidgetItem* item = selectedItem(parts_, kSelectFileFirst);
    // selectedItem gives no item when nothing is selected, and then nothing opens.
    if (!item)
        return;
    // The parts keep the file's separator and container; only their encoding is the one chosen here.
    CsvOptions options = csvOptions();
    options.loadEncoding = partsEncoding_;
    openFileInNewSheet(item->text(), options);
}

}  // namespace korvel
