/*
 * Builds a modal dialog that holds a CSV separator, a container and a choice between two
 * encodings. Its values go into a CsvOptions copy through loadOptions or saveOptions. The widgets
 * belong to the dialog and keep their text between calls of ask. A caller therefore shows the
 * dialog with ask and then reads whichever set it needs.
 */
#include "mainwindow/ui/alt_csv_options_dialog.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace korvel {

AltCsvOptionsDialog::AltCsvOptionsDialog(QWidget* parent)
    : QDialog(parent), separator_(new QLineEdit(QStringLiteral(";"), this)),
      container_(new QLineEdit(QStringLiteral("\""), this)),
      ansi_(new QRadioButton(QStringLiteral("ANSI (Windows-1251)"), this)),
      utf8_(new QRadioButton(QStringLiteral("UTF-8"), this))
{
    setObjectName(QStringLiteral("Form39"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral("Альтернативные параметры загрузки/сохранения CSV"));
    separator_->setObjectName(QStringLiteral("Edit1"));
    container_->setObjectName(QStringLiteral("Edit2"));
    ansi_->setObjectName(QStringLiteral("RadioButton1"));
    utf8_->setObjectName(QStringLiteral("RadioButton2"));
    // UTF-8 starts checked. The two radio buttons share one parent, so they exclude each other and
    // one stays checked.
    utf8_->setChecked(true);
    auto* done = new QPushButton(QStringLiteral("Готово"), this);
    done->setObjectName(QStringLiteral("Button1"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* encodings = new QHBoxLayout;
    encodings->addWidget(ansi_);
    encodings->addWidget(utf8_);
    encodings->addStretch();
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Разделитель ячеек"), separator_);
    layout->addRow(QStringLiteral("Контейнер ячеек"), container_);
    layout->addRow(encodings);
    layout->addRow(done);

    // Esc closes the dialog as the button does: the command goes on with the values shown.
    auto* esc = new QAction(this);
    esc->setObjectName(QStringLiteral("Action1"));
    esc->setShortcut(Qt::Key_Escape);
    connect(esc, &QAction::triggered, this, &QDialog::accept);
    addAction(esc);
}

// The result of exec is ignored. Both the button and Esc accept, and the caller reads the fields
// whatever way the dialog closed.
void AltCsvOptionsDialog::ask()
{
    exec();
}

int AltCsvOptionsDialog::encodingIndex() const
{
    // Gives 2 for the ANSI button and 3 otherwise. The same index goes to both the load and the
    // save fields.
    return ansi_->isChecked() ? 2 : 3;
}

// `base` is taken by value. Only its three load fields are replaced, and the save fields come back
// unchanged.
CsvOptions AltCsvOptionsDialog::loadOptions(CsvOptions base) const
{
    base.loadEncoding = encodingIndex();
    base.loadSeparator = separator_->text();
    base.loadContainer = container_->text();
    return base;
}

// The mirror of loadOptions: only the save fields change, and the load fields pass through.
CsvOptions AltCsvOptionsDialog::saveOptions(CsvOptions base) const
{
    base.saveEncoding = encodingIndex();
    base.saveSeparator = separator_->text();
    base.saveContainer = container_->text();
    return base;
}

}  // namespace korvel
