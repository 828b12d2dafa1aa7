/*
 * Collects the renaming parameters: images column, row range, names column, name length,
 * separator, folder, and whether folder names in cells count. It then runs renameImages on the
 * active sheet. settings() gathers the controls into one ImageRenamingSettings. run() passes that
 * value and the model to renameImages and shows imageRenamingSummary of the result through the
 * host. The folder button either opens the folder on the desktop (with Ctrl) or lets the user
 * choose a new one.
 */
#include "images/ui/image_renaming_window.h"

#include "workbook/command_guard.h"
#include "workbook/desktop_open.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_manners.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

ImageRenamingWindow::ImageRenamingWindow(Sheets& model, QWidget* parent) : QWidget(parent, Qt::Tool), model_(model)
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral(" Переименование картинок"));

    imagesColumn_ = spinBox(this, "SpinEdit45", 1, 77777777, 3);
    firstRow_ = spinBox(this, "SpinEdit46", 1, 77777777, 1);
    // Last row is the only spin box that accepts 0; its tooltip says 0 leaves the parameter
    // unused.
    lastRow_ = spinBox(this, "SpinEdit1", 0, 777777777, 0);
    lastRow_->setToolTip(QStringLiteral("При значении 0 параметр не используется"));
    namesColumn_ = spinBox(this, "SpinEdit47", 1, 77777777, 1);
    // Name length is limited to 1 through 200 characters, with 100 as the default.
    maxLength_ = spinBox(this, "SpinEdit48", 1, 200, 100);
    maxLength_->setToolTip(QStringLiteral("максимальная длина имен файлов"));
    separator_ = named(new QLineEdit(QStringLiteral(","), this), "Edit33");
    folder_ = named(new QLineEdit(defaultImagesFolder(), this), "Edit34");
    keepFolders_ = named(new QCheckBox(QStringLiteral("Учитывать имена папок в ячейках"), this), "CheckBox11");
    auto* folderButton = named(new QToolButton(this), "Image7");
    folderButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    folderButton->setToolTip(
        QStringLiteral("click: указать директорию\nctrl+click: открыть директорию  проводнике системы"));
    auto* runButton = named(new QPushButton(QStringLiteral("Переименовать картинки"), this), "Button42");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Столбец с картинками"), imagesColumn_);
    form->addRow(QStringLiteral("Начальная строка"), firstRow_);
    form->addRow(QStringLiteral("Конечная строка"), lastRow_);
    form->addRow(QStringLiteral("Столбец с наименованиями"), namesColumn_);
    form->addRow(QStringLiteral("Длина имен"), maxLength_);
    form->addRow(QStringLiteral("Разделитель картинок"), separator_);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(folderButton);
    form->addRow(QStringLiteral("Путь к папке с картинками"), folderRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(keepFolders_);
    layout->addWidget(runButton);
    resize(460, 300);

    closeOnEscape(this, "Esc");
    connect(runButton, &QPushButton::clicked, this, guarded(this, &ImageRenamingWindow::run));
    connect(folderButton, &QToolButton::clicked, this, &ImageRenamingWindow::folderButtonClicked);
}

ImageRenamingSettings ImageRenamingWindow::settings() const
{
    ImageRenamingSettings s;
    s.imagesColumn = imagesColumn_->value();
    s.firstRow = firstRow_->value();
    s.lastRow = lastRow_->value();
    s.namesColumn = namesColumn_->value();
    s.maxLength = maxLength_->value();
    s.separator = separator_->text();
    s.folder = folder_->text();
    s.keepFolders = keepFolders_->isChecked();
    return s;
}

void ImageRenamingWindow::showWindow()
{
    bringForward(this);
}

void ImageRenamingWindow::run()
{
    // Without an active grid, nothing is renamed and no message is shown.
    if (!model_.GETActiveStringGrid())
        return;
    const ImageRenamingRun result = renameImages(model_, settings());
    host().message(imageRenamingSummary(result));
}

void ImageRenamingWindow::folderButtonClicked()
{
    if (IsTheKeyCtrlDown()) {
        // The field's text has its spaces removed by ALLSpacesClear and is converted by
        // toPlatformPath. The folder is made before opening, so the desktop is given a folder that
        // exists.
        const QString folder = toPlatformPath(ALLSpacesClear(folder_->text()));
        CreatePath(folder);
        openFolderOnDesktop(folder);
        return;
    }
    // The dialog starts at the same cleaned path. A cancelled dialog returns an empty string and
    // leaves the field unchanged.
    const QString chosen =
        host().chooseFolder(QStringLiteral("Select a directory"), toPlatformPath(ALLSpacesClear(folder_->text())));
    // A chosen path is stored with a trailing '/', e.g. "/home/u/pics" becomes "/home/u/pics/", so
    // a file name can be appended directly.
    if (!chosen.isEmpty())
        folder_->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

}  // namespace korvel
