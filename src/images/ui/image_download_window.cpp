/*
 * Builds the image-download tool window, binds its controls to stored settings and runs a download
 * over the active sheet. start refuses while a run is going, without an active grid, or when a
 * progress run may not begin. It then creates the target folder, collects settings(), and calls
 * runImageDownload synchronously. During the call, the stop_ flag and counters_ are shared with
 * the Stop button and with the status labels through updateStatus. The FTP and processing windows
 * are optional; their settings are taken only when they exist. The cache buttons, folder chooser
 * and copy label work from the controls' current text or counters.
 */
#include "images/ui/image_download_window.h"
#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"

#include "images/image_renaming.h"
#include "images/ui/image_processing_settings_window.h"
#include "net/user_agent.h"
#include "storage/ui/settings_bindings.h"
#include "net/ui/ftp_settings_window.h"
#include "workbook/desktop_open.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/progress_run.h"
#include "workbook/safe_file.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/window_manners.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// A named tool button with a standard icon from the parent's style and a tooltip decoded from
// UTF-8.
QToolButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* hint)
{
    auto* b = named(new QToolButton(parent), name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// An empty hint sets no tooltip.
QLineEdit* edit(QWidget* parent, const char* name, const QString& text, const char* hint = "")
{
    auto* e = named(new QLineEdit(text, parent), name);
    if (*hint)
        e->setToolTip(QString::fromUtf8(hint));
    return e;
}

}  // namespace

ImageDownloadWindow::ImageDownloadWindow(Sheets& model, FtpSettingsWindow* ftp,
                                         ImageProcessingSettingsWindow* processing, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), ftp_(ftp), processing_(processing)
{
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(QStringLiteral(" Скачивание картинок"));

    urlColumn_ = spinBox(this, "SpinEdit37", 0, 77777777, 3);
    firstRow_ = spinBox(this, "SpinEdit38", 1, 77777777, 2);
    namesColumn_ = spinBox(this, "SpinEdit39", 0, 77777777, 0);
    separator_ = edit(this, "Edit26", QStringLiteral(","));
    folder_ = edit(this, "Edit27", defaultImagesFolder());
    namePrefix_ = edit(this, "Edit28", QStringLiteral("images/"), "префикс для скачанных картинок");
    linkPrefix_ = edit(this, "Edit49", QString(),
                       "адрес сайта, которым дополняются относительные ссылки (без http: и https:)");
    maxLength_ = spinBox(this, "SpinEdit41", 1, 200, 100, QStringLiteral("максимальная длина имен файлов на выходе"));
    workers_ = spinBox(this, "SpinEdit44", 1, 50, 10, QStringLiteral("количество потоков"));
    filesPerFolder_ = spinBox(this, "SpinEdit50", 0, 77777777, 0,
                              QStringLiteral("количество файлов в одной папке (0 - опция отключена)"));
    // Each arrow click changes the files-per-folder count by 1000.
    filesPerFolder_->setSingleStep(1000);
    // Checked by default; its state is stored under F17_TB40 and read into indexRenaming.
    indexRenaming_ = named(new QToolButton(this), "ToolButton40");
    indexRenaming_->setText(QStringLiteral("_1"));
    indexRenaming_->setCheckable(true);
    indexRenaming_->setChecked(true);
    indexRenaming_->setToolTip(QStringLiteral("добавлять индекс к имени, если файл с таким именем уже есть"));

    panelButton_ = named(new QToolButton(this), "ToolButton42");
    panelButton_->setText(QStringLiteral("..."));
    panelButton_->setCheckable(true);
    panelButton_->setToolTip(QStringLiteral("дополнительные опции переименования и сохранения"));
    // The extra renaming options stay hidden until togglePanel shows them.
    panel_ = named(new QFrame(this), "Panel26");
    panel_->setFrameShape(QFrame::StyledPanel);
    folderColumn_ = spinBox(panel_, "SpinEdit49", 0, 77777777, 0);
    spaceReplace_ = edit(panel_, "Edit35", QStringLiteral("-"));
    translit_ = named(new QCheckBox(QStringLiteral("преобразовывать имена файлов и папок в транслит"), panel_),
                      "CheckBox14");
    translit_->setChecked(true);
    auto* panelLayout = new QFormLayout(panel_);
    panelLayout->addRow(QStringLiteral("столбец с именами папок"), folderColumn_);
    panelLayout->addRow(QStringLiteral("на что заменять пробелы"), spaceReplace_);
    panelLayout->addRow(translit_);
    panel_->hide();

    reencode_ = named(new QCheckBox(QStringLiteral("обработка изображений"), this), "CheckBox21");
    ftpUpload_ = named(new QCheckBox(QStringLiteral("UPLoad to FTP"), this), "CheckBox36");
    useCache_ = named(new QCheckBox(QStringLiteral("включить кеш"), this), "CheckBox1");
    useCache_->setChecked(true);
    saveCache_ = named(new QCheckBox(QStringLiteral("сохранять cache"), this), "CheckBox38");
    cacheFile_ = edit(this, "Edit53", contentDir() + QStringLiteral("downloaddata.txt"),
                      "укажите абсолютный путь к файлу для записи cache загрузки");
    startButton_ = named(new QPushButton(QStringLiteral("скачать картинки"), this), "Button39");
    stopButton_ = named(new QPushButton(QStringLiteral("остановить"), this), "Button40");
    stopButton_->setEnabled(false);
    status_ = named(new QLabel(QStringLiteral("статус"), this), "Label39");
    status_->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    ftpStatus_ = named(new QLabel(QStringLiteral("ftp upload status"), this), "Label87");
    ftpStatus_->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    copyFailed_ = named(new ClickableLabel(QStringLiteral("Скопировать в буфер адреса незагруженных файлов"), this),
                        "Label1");
    // Hidden until updateStatus sees at least one failed address; start hides it again for a new
    // run.
    copyFailed_->hide();
    auto* help = named(new ClickableLabel(QStringLiteral("справка по функции скачивания картинок"), this), "Label88");

    auto* folderButton = pictureButton(this, "Image1", QStyle::SP_DirOpenIcon,
                                       "click: указать директорию\r\nctrl+click: открыть директорию  проводнике системы");
    auto* processingButton = pictureButton(this, "Image24", QStyle::SP_FileDialogDetailedView, "настроить функцию обработки");
    auto* ftpButton = pictureButton(this, "Image32", QStyle::SP_DriveNetIcon, "настроить FTP соединение");
    auto* clearCacheButton = pictureButton(this, "Image33", QStyle::SP_TrashIcon, "очистить файл с cache");
    auto* openCacheButton = pictureButton(this, "Image34", QStyle::SP_FileIcon, "открыть файл с cache");
    auto* threadsHint = named(new QLabel(QStringLiteral("(?)"), this), "Image6");
    threadsHint->setToolTip(QStringLiteral("для того, чтобы одни и те же изображения (по одинаковым ссылкам) многократно "
                                           "не скачивались (И НЕ ПОЯЛВЛИСЬ ДУБЛИ КАРТИНОК), поставьте количество потоков = 1"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("столбец с URL"), urlColumn_);
    form->addRow(QStringLiteral("начальная строка"), firstRow_);
    form->addRow(QStringLiteral("столбец с наименованиями"), namesColumn_);
    form->addRow(QStringLiteral("разделитель картинок"), separator_);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(folderButton);
    form->addRow(QStringLiteral("путь сохранения картинок"), folderRow);
    form->addRow(QStringLiteral("префикс"), namePrefix_);
    form->addRow(QStringLiteral("адрес для относительных ссылок"), linkPrefix_);
    auto* numbers = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{maxLength_, workers_, threadsHint, filesPerFolder_,
                                                      indexRenaming_, panelButton_})
        numbers->addWidget(w);
    form->addRow(QStringLiteral("длина / потоки / файлов в папке"), numbers);
    auto* options = new QHBoxLayout;
    options->addWidget(reencode_);
    options->addWidget(processingButton);
    options->addWidget(ftpUpload_);
    options->addWidget(ftpButton);
    options->addStretch();
    auto* cacheRow = new QHBoxLayout;
    cacheRow->addWidget(useCache_);
    cacheRow->addWidget(saveCache_);
    cacheRow->addWidget(cacheFile_);
    cacheRow->addWidget(clearCacheButton);
    cacheRow->addWidget(openCacheButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch();
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(panel_);
    layout->addLayout(options);
    layout->addLayout(cacheRow);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addWidget(ftpStatus_);
    layout->addWidget(copyFailed_);
    resize(640, 460);

    closeOnEscape(this, "Esc");
    // stop is connected directly so that a click while start's run pumps events only sets stop_.
    connect(startButton_, &QPushButton::clicked, this, guarded(this, &ImageDownloadWindow::start));
    connect(stopButton_, &QPushButton::clicked, this, &ImageDownloadWindow::stop);
    connect(folderButton, &QToolButton::clicked, this, &ImageDownloadWindow::chooseFolder);
    // Both settings windows may be null; their buttons then do nothing.
    connect(processingButton, &QToolButton::clicked, this, [this] {
        if (processing_)
            processing_->showWindow();
    });
    connect(ftpButton, &QToolButton::clicked, this, [this] {
        if (ftp_)
            ftp_->showWindow();
    });
    connect(clearCacheButton, &QToolButton::clicked, this, &ImageDownloadWindow::clearCacheFile);
    connect(openCacheButton, &QToolButton::clicked, this, &ImageDownloadWindow::openCacheFile);
    connect(copyFailed_, &ClickableLabel::clicked, this, &ImageDownloadWindow::copyFailedAddresses);
    connect(help, &ClickableLabel::clicked, this, &sayNoHelpPages);
    connect(panelButton_, &QToolButton::clicked, this, &ImageDownloadWindow::togglePanel);

    // Each control is bound to a stored setting key. useCache_ is not bound here, so it keeps the
    // checked state set above.
    bindSpinBox(QStringLiteral("F17_SPIN37"), urlColumn_);
    bindSpinBox(QStringLiteral("F17_SPIN38"), firstRow_);
    bindSpinBox(QStringLiteral("F17_SPIN39"), namesColumn_);
    bindSpinBox(QStringLiteral("F17_SPIN41"), maxLength_);
    bindSpinBox(QStringLiteral("F17_SPIN50"), filesPerFolder_);
    bindSpinBox(QStringLiteral("F17_SPIN44"), workers_);
    bindSpinBox(QStringLiteral("F17_SPIN49"), folderColumn_);
    bindLineEdit(QStringLiteral("F17_EDIT26"), separator_);
    bindLineEdit(QStringLiteral("F17_EDIT27"), folder_);
    bindLineEdit(QStringLiteral("F17_EDIT49"), linkPrefix_);
    bindLineEdit(QStringLiteral("F17_EDIT28"), namePrefix_);
    bindLineEdit(QStringLiteral("F17_EDIT35"), spaceReplace_);
    bindLineEdit(QStringLiteral("F17_EDIT53"), cacheFile_);
    bindCheck(QStringLiteral("F17_CHCK21"), reencode_);
    bindCheck(QStringLiteral("F17_CHCK36"), ftpUpload_);
    bindCheck(QStringLiteral("F17_CHCK38"), saveCache_);
    bindCheck(QStringLiteral("F17_CHCK14"), translit_);
    bindCheck(QStringLiteral("F17_TB40"), indexRenaming_);
}

ImageDownloadSettings ImageDownloadWindow::settings() const
{
    ImageDownloadSettings s;
    s.urlColumn = urlColumn_->value();
    s.firstRow = firstRow_->value();
    s.namesColumn = namesColumn_->value();
    s.folderColumn = folderColumn_->value();
    s.separator = separator_->text();
    s.folder = folder_->text();
    s.namePrefix = namePrefix_->text();
    // Trimmed, with backslashes turned into slashes and one trailing slash dropped: "shop\img\"
    // becomes "shop/img".
    s.linkPrefix = ClearStringTails(linkPrefix_->text()).replace(u'\\', u'/');
    if (s.linkPrefix.endsWith(u'/'))
        s.linkPrefix.chop(1);
    s.maxNameLength = maxLength_->value();
    s.workers = workers_->value();
    s.filesPerFolder = filesPerFolder_->value();
    s.indexRenaming = indexRenaming_->isChecked();
    s.spaceReplace = spaceReplace_->text();
    s.translit = translit_->isChecked();
    s.reencode = reencode_->isChecked();
    // Without the processing window, the processing settings stay at their defaults.
    if (processing_)
        s.processing = processing_->settings();
    s.ftpUpload = ftpUpload_->isChecked();
    s.useCache = useCache_->isChecked();
    s.saveCache = saveCache_->isChecked();
    s.cacheFile = cacheFile_->text();
    s.userAgent = t_ActualUserAgent;
    return s;
}

void ImageDownloadWindow::showWindow()
{
    bringForward(this);
}

void ImageDownloadWindow::start()
{
    // Checks run in order and stop at the first refusal, so the folder is not touched when a run
    // is already going or no sheet is active.
    if (!runMayStart(running_) || !model_.GETActiveStringGrid() || !progressRunMayStart())
        return;
    // The folder is resolved from the field and created. An empty result, or one that is still no
    // directory, is reported and the run does not start.
    const QString folder = imageDownloadFolder(folder_->text());
    CreatePath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        host().message(QStringLiteral("Программа не может создать папку ") + folder + u'!');
        return;
    }
    // Settings are read only after the folder check passed.
    ImageDownloadSettings s = settings();
    if (s.ftpUpload && ftp_)
        s.ftp = ftp_->account();  // the password may be asked for here, before the workers start
    // running_ and the disabled start button mark the run as going while it pumps events.
    running_ = true;
    // Cleared so a stop from the previous run does not end this one at once.
    stop_ = false;
    startButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    copyFailed_->hide();
    status_->setText(QStringLiteral("статус"));
    ftpStatus_->setText(QStringLiteral("ftp upload status"));
    // Returns only when the run has ended. The callback refreshes the labels from counters_ during
    // it.
    const ImageDownloadResult result = runImageDownload(model_, s, stop_, counters_, [this] { updateStatus(); });
    // One last refresh after the run, so the final counts are shown.
    updateStatus();
    startButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    running_ = false;
    // The log is shown only when the run wrote something into it.
    if (!result.log.isEmpty())
        host().message(imageDownloadLogText(result.log));
}

void ImageDownloadWindow::updateStatus()
{
    status_->setText(imageDownloadStatus(counters_));
    ftpStatus_->setText(imageDownloadFtpStatus(counters_, ftpUpload_->isChecked()));
    // Once shown, the copy label stays visible until the next start.
    if (counters_.failed > 0)
        copyFailed_->show();
}

void ImageDownloadWindow::chooseFolder()
{
    // The folder is resolved and created first, so both the desktop open and the dialog start in a
    // folder that exists.
    const QString folder = imageDownloadFolder(folder_->text());
    if (!folder.isEmpty())
        CreatePath(folder);
    // Ctrl-click opens the folder on the desktop instead of choosing a new one.
    if (IsTheKeyCtrlDown()) {
        openFolderOnDesktop(folder);
        return;
    }
    const QString chosen = host().chooseFolder(QStringLiteral("Select a directory"), folder);
    // A cancelled dialog returns an empty string and leaves the field as it was. A chosen folder
    // always gets a trailing slash.
    if (!chosen.isEmpty())
        folder_->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

void ImageDownloadWindow::clearCacheFile()
{
    // Nothing is done without confirmation.
    if (!host().confirm(QStringLiteral("Подтвердите очистку файла с кешем")))
        return;
    const QString path = ClearStringTails(cacheFile_->text());
    // A missing file is reported, not created.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        host().message(QStringLiteral("Файла ") + path + QStringLiteral(" не существует на диске"));
        return;
    }
    // The file is overwritten with empty content through saveFileSafely, and the result is
    // reported either way.
    if (saveFileSafely(path, {}))
        host().message(QStringLiteral("Файл ") + path + QStringLiteral(" очищен от записей"));
    else
        host().message(QStringLiteral("Не удалось перезаписать файл ") + path + u'!');
}

void ImageDownloadWindow::openCacheFile()
{
    const QString path = ClearStringTails(cacheFile_->text());
    // Only an existing regular file is opened; otherwise nothing happens.
    if (QFileInfo(path).isFile())
        openFileOnDesktop(path);
}

void ImageDownloadWindow::copyFailedAddresses()
{
    // The addresses come from counters_, so they belong to the run going on or to the last one.
    host().setClipboardText(failedAddresses());
    host().message(QStringLiteral("Информация скопирована в буфер обмена"));
}

void ImageDownloadWindow::togglePanel()
{
    // The button's checked state follows the panel's visibility, so the two stay in step.
    panel_->setVisible(!panel_->isVisible());
    panelButton_->setChecked(panel_->isVisible());
}

}  // namespace korvel
