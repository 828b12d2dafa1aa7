/*
 * Searches an image service for the text of a grid cell, shows the results in an embedded browser,
 * and on F1 takes the picture under the mouse into a cell of the target column, optionally
 * downloading it to a folder first. OpenImageHandlerURL starts each search and records the
 * searched row, column and sheet along with page_'s request. GETDOMElementDATA then runs a script
 * at the mouse point and captures a PickPlace snapshot. The reply reaches PROceedJSMessageWMDATA
 * and insertPicture, which check that snapshot with stillAt before and after any download, write
 * the cell with putPickedPicture and may advance with SelectNextRowForF28. Close and hide set
 * downloadStop_ to stop a running download, and the browser itself is created through the factory
 * on first show.
 */
#include "web/ui/image_picker_window.h"

#include "images/picked_images.h"
#include "images/ui/image_preview_window.h"
#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "storage/ui/settings_bindings.h"
#include "web/page_messages.h"
#include "net/transfer.h"
#include "web/web_preview_writes.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/elided_label.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QIcon>
#include <QStyle>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace korvel {

namespace {

// Browser identification set on the browser each time GETDOMElementDATA starts a pick script.
const QString kUserAgent =
    QStringLiteral("Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:72.0) Gecko/20100101 Firefox/72.0");

// A checkable button used as a toggle; `down` is its starting state before the constructor binds
// it to a saved setting.
QToolButton* checkButton(QWidget* parent, const char* name, const QString& text, const QString& hint, bool down)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setChecked(down);
    return b;
}

// WindowShortcut scope makes Escape and F1–F3 act only while this window is the active one; the
// handler runs wrapped by guarded().
void addKey(QWidget* window, const char* name, const QKeySequence& key, const std::function<void()>& run)
{
    auto* a = named(new QAction(window), name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(a, &QAction::triggered, window, guarded(run));
    window->addAction(a);
}

// Every line trimmed, the lines joined again.
QString linesTrimmed(const QString& text)
{
    // Joining with an empty separator turns a cell of blank lines only, such as " \n  ", into an
    // empty string, which searchCurrentCell treats as nothing to search.
    QStringList lines = splitLines(text);
    for (QString& line : lines)
        line = ClearStringTails(line);
    return lines.join(QString());
}

}  // namespace

ImagePickerWindow::ImagePickerWindow(Sheets& model, BrowserFactory factory, ImagePreviewWindow* preview,
                                     QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), model_(model), factory_(std::move(factory)), preview_(preview)
{
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(QStringLiteral("ImageHandler"));
    buildControls();

    // These bindings need the widgets that buildControls created, so they come after it. The
    // search column and the filter controls are not bound here, so they start from their
    // buildControls defaults.
    bindRadioGroup(QStringLiteral("F28_RB1"), {google_, yandex_});
    bindSpinBox(QStringLiteral("F28_SE3"), targetColumn_);
    bindCheck(QStringLiteral("F28_TB1"), nextRow_);
    bindCheck(QStringLiteral("F28_TB2"), append_);
    bindCheck(QStringLiteral("F28_TB3"), saveToDisk_);
    bindSpinBox(QStringLiteral("F28_SE4"), namesColumn_);
    bindLineEdit(QStringLiteral("F28_E2"), folder_);
}

void ImagePickerWindow::buildControls()
{
    // The column spin boxes take any int, and the code that uses them checks the range. A search
    // column of 0 or less lets any column be searched, downloadPicture checks the names column
    // against colCount, and putPickedPicture decides about the target column.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    google_ = named(new QRadioButton(QStringLiteral("G"), this), "RadioButton1");
    google_->setToolTip(QStringLiteral("Использовать Google Images"));
    google_->setChecked(true);
    yandex_ = named(new QRadioButton(QStringLiteral("Y"), this), "RadioButton2");
    yandex_->setToolTip(QStringLiteral("Использовать Яндекс Картинки"));
    searchColumn_ = spinBox(this, "SpinEdit1", kMin, kMax, 0,
                         QStringLiteral("Здесь можно указать номер столбца с поисковыми фразами (если 0, то можно "
                                        "клюкать по любым ячейкам таблицы)"));
    targetColumn_ = spinBox(this, "SpinEdit3", kMin, kMax, 3, QStringLiteral("Номер столбца таблицы, куда вставлять картинки"));
    namesColumn_ = spinBox(this, "SpinEdit4", kMin, kMax, 0,
                        QStringLiteral("Из какого столбца брать наименования для картинок при скачивании их на диск "
                                       "(0 - отключено)"));
    folder_ = named(new QLineEdit(contentDir() + QStringLiteral("Images/"), this), "Edit2");
    folder_->setToolTip(QStringLiteral("Папка для сохранения картинок"));
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "Button3");
    browse->setToolTip(QStringLiteral("Указать путь сохранения картинок"));
    nextRow_ = checkButton(this, "ToolButton1", QStringLiteral("↓"),
                           QStringLiteral("Автоматически выбирать следующую строку таблицы после получения картинки"), false);
    append_ = checkButton(this, "ToolButton2", QStringLiteral("+"), QStringLiteral("Включить дозапись картинок в ячейки"),
                          false);
    saveToDisk_ = checkButton(this, "ToolButton3", QStringLiteral("💾"), QStringLiteral("Сохранять картинки на диск"),
                              true);
    // A picture, not a character: the default fonts have no floppy-disk glyph.
    saveToDisk_->setIcon(QIcon::fromTheme(QStringLiteral("document-save"), style()->standardIcon(QStyle::SP_DialogSaveButton)));
    saveToDisk_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A download needs preview_ to measure the saved copy; without one, insertPicture writes only
    // addresses whatever this toggle shows.
    saveToDisk_->setEnabled(preview_ != nullptr);
    auto* filterButton = named(new QPushButton(QStringLiteral("F"), this), "Button4");
    filterButton->setToolTip(QStringLiteral("Настроить фильтрацию картинок"));
    auto* help = named(new QPushButton(QStringLiteral("?"), this), "Button2");
    help->setToolTip(QStringLiteral("Справка по инструменту загрузки картинок"));
    status_ = named(new ElidedLabel(QString(), this), "Label1");
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    status(QStringLiteral("Наведите курсор на изображение и нажмите F1"), StatusColour::Green);
    detail_ = named(new ElidedLabel(QStringLiteral("Статус скачивания"), this), "Label2");

    filters_ = named(new QWidget(this), "Panel2");
    auto* filterLayout = new QHBoxLayout(filters_);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filtersOn_ = named(new QCheckBox(QStringLiteral("Активировать фильтры"), filters_), "CheckBox1");
    minWidth_ = spinBox(filters_, "SpinEdit5", 1, 100000, 800, QStringLiteral("Минимальная ширина"));
    minHeight_ = spinBox(filters_, "SpinEdit6", 1, 100000, 600, QStringLiteral("Минимальная высота"));
    minWidth_->setSingleStep(100);
    minHeight_->setSingleStep(100);
    // The size filter acts on downloaded copies only.
    filters_->setEnabled(preview_ != nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{filtersOn_, minWidth_, minHeight_})
        filterLayout->addWidget(w);
    // The filter panel stays hidden until the F button toggles it.
    filters_->hide();

    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{google_, yandex_, searchColumn_, targetColumn_, nextRow_, append_,
                                                      saveToDisk_, namesColumn_, folder_, browse, filterButton, help})
        tools->addWidget(w);
    tools->setStretchFactor(folder_, 1);
    // The status lines have a row of their own: beside the tools a narrow screen left them a few words.
    auto* statusLines = new QHBoxLayout;
    statusLines->addWidget(status_, 1);
    statusLines->addWidget(detail_, 1);
    browserHost_ = named(new QWidget(this), "CEFWindowParent1");
    auto* hostLayout = new QVBoxLayout(browserHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(tools);
    layout->addLayout(statusLines);
    layout->addWidget(filters_);
    layout->addWidget(browserHost_, 1);

    // Editing the search column while the window is shown stops OpenImageHandlerURL from adopting
    // the next clicked column as the search column. Changes made while the window is hidden leave
    // that flag as it is.
    connect(searchColumn_, &QSpinBox::valueChanged, this, [this] {
        if (isVisible())
            mainGridState().t_CanWeSetImageHandlerColumn = false;
    });
    connect(browse, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(filterButton, &QPushButton::clicked, this, [this] { filters_->setVisible(!filters_->isVisible()); });
    connect(help, &QPushButton::clicked, this, &sayNoHelpPages);

    addKey(this, "Action1", Qt::Key_Escape, [this] { close(); });
    addKey(this, "GETDOMElementDATA", Qt::Key_F1, [this] { GETDOMElementDATA(); });
    addKey(this, "SelectNextRow", Qt::Key_F2, [this] { SelectNextRowForF28(); });
    addKey(this, "F3_F37_28", Qt::Key_F3, [this] { emit imageViewerRequested(); });
}

void ImagePickerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Both flags make placement and browser creation happen on the first show only, so later shows
    // neither move the window nor create a second browser.
    if (!t_F28WindowPosIsAssigned) {
        t_F28WindowPosIsAssigned = true;
        placeFirstTime();
    }
    if (!t_F28WBIsCreated) {
        t_F28WBIsCreated = true;
        // With no factory, or a factory returning null, browser_ stays null: searches and F1 then
        // do nothing and browserWindowOpened is not emitted.
        browser_ = factory_ ? factory_(browserHost_) : nullptr;
        if (browser_) {
            browserHost_->layout()->addWidget(browser_->widget());
            // page_ follows the loads. A history move or a load the window did not ask for
            // detaches the page from the searched row, so page_.refusal rejects the next F1.
            connect(browser_, &BrowserView::loadingChanged, this,
                    [this](bool loading) { page_.loadingChanged(loading); });
            connect(browser_, &BrowserView::historyMoved, this, [this] { page_.leftRow(); });
            connect(browser_, &BrowserView::loadNotAsked, this, [this] { page_.leftRow(); });
        }
    }
    if (browser_)
        emit browserWindowOpened();
}

void ImagePickerWindow::closeEvent(QCloseEvent* event)
{
    // AutoDownloadImage is handed a pointer to downloadStop_, so setting it here asks a running
    // download to stop.
    downloadStop_ = true;
    QWidget::closeEvent(event);
    emit browserWindowClosed();
}

void ImagePickerWindow::hideEvent(QHideEvent* event)
{
    downloadStop_ = true;
    QWidget::hideEvent(event);
}

void ImagePickerWindow::placeFirstTime()
{
    // Falls back to the primary screen, then to a fixed 1024x768 area. With a 1920x1040 work area
    // at the origin, the frame becomes a full-width strip 600 high at y = 440, along the bottom.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    placeFrame(this, QRect(work.x(), work.y() + work.height() - 600, work.width(), 600));
}

ImageSearchService ImagePickerWindow::service() const
{
    return yandex_->isChecked() ? ImageSearchService::Yandex : ImageSearchService::Google;
}

// Returns whether a search was started. While the adopt flag is set, the clicked column X becomes
// the search column once. With a search column of 2, a click at X = 5 returns false; with 0, the
// clicked column's own text is searched. Empty trimmed text or a missing browser also returns
// false and leaves the current row untouched.
bool ImagePickerWindow::OpenImageHandlerURL(StringGrid& SG, int X, int Y)
{
    MainGridState& state = mainGridState();
    if (state.t_CanWeSetImageHandlerColumn) {
        searchColumn_->setValue(X);
        state.t_CanWeSetImageHandlerColumn = false;
    }
    int column = X;
    if (searchColumn_->value() > 0) {
        if (X != searchColumn_->value())
            return false;
        column = searchColumn_->value();
    }
    const QString text = ClearStringTails(SG.cell(column, Y));
    if (text.isEmpty() || !browser_)
        return false;
    // The sheet and the page request are recorded before the load starts, so page_ knows which row
    // the coming page belongs to.
    searchSheet_ = model_.indexOfGrid(&SG);
    page_.requested(pageRowOf(model_, searchSheet_, column, Y));
    browser_->load(QUrl(imageSearchAddress(service(), text)));
    t_F28CurrentRow = Y;
    t_F28CurrentColumn = column;
    UPDateF28Caption();
    return true;
}

void ImagePickerWindow::searchCurrentCell()
{
    StringGrid* grid = model_.GETActiveStringGrid();
    // Row or column 0 and blank cells are ignored. The flag is cleared before setValue, so the
    // current column becomes the fixed search column rather than being adopted again.
    if (!grid || grid->col() < 1 || grid->row() < 1 || linesTrimmed(grid->cell(grid->col(), grid->row())).isEmpty())
        return;
    mainGridState().t_CanWeSetImageHandlerColumn = false;
    searchColumn_->setValue(grid->col());
    OpenImageHandlerURL(*grid, grid->col(), grid->row());
}

void ImagePickerWindow::GETDOMElementDATA()
{
    if (!browser_)
        return;
    // Only a loaded page of the search's row gives its pictures; before the first search the insert
    // says that there is no row.
    const QString refusal = t_F28CurrentRow < 0 ? QString() : page_.refusal(model_, searchSheet_, t_F28CurrentRow);
    if (!refusal.isEmpty()) {
        status(refusal, StatusColour::Red);
        detail_->setText(QStringLiteral("Картинка не добавлена"));
        return;
    }
    status(QStringLiteral("Получение ссылки на изображение..."), StatusColour::Green);
    // The script reports the element at this page point, and its answer comes back later. The
    // place is therefore captured now, and the callback checks it for changes to the sheet, the
    // row or the page. Replies that classifyPickerMessage does not recognise are dropped.
    const QPoint p = browser_->mousePointInPage();
    browser_->runMessageScript(elementReportScript(p.x(), p.y()), [this, place = pickPlace()](const QString& text) {
        if (const auto m = classifyPickerMessage(text))
            PROceedJSMessageWMDATA(m->payload, place);
    });
    browser_->setUserAgent(kUserAgent);
}

ImagePickerWindow::PickPlace ImagePickerWindow::pickPlace() const
{
    // Snapshot fields: active sheet, search sheet, current row, row identities of the active grid,
    // page load count and page row.
    PickPlace place{model_.GETActiveDataIndex(), searchSheet_, t_F28CurrentRow, {}, page_.loads(), page_.pageRow()};
    if (const StringGrid* grid = model_.GETActiveStringGrid())
        place.rows = RunRows(*grid);
    return place;
}

// True only when every check passes; each failure shows its reason with `during` inserted. With
// sameRow false, used after a download, the row and page-load checks are skipped, so the user may
// have moved on, but the sheet and row-identity checks always apply.
bool ImagePickerWindow::stillAt(const PickPlace& place, bool sameRow, const QString& during)
{
    const StringGrid* grid = model_.GETActiveStringGrid();
    QString refusal;
    if (!model_.grid(place.sheet))
        refusal = QStringLiteral("Таблица закрыта во время %1! Картинка не вставлена.");
    else if (!grid || model_.GETActiveDataIndex() != place.sheet)
        refusal = QStringLiteral("Выбрана другая таблица во время %1! Картинка не вставлена.");
    else if (sameRow && (searchSheet_ != place.searchSheet || t_F28CurrentRow != place.row))
        refusal = QStringLiteral("Выбрана другая строка во время %1! Картинка не вставлена.");
    else if (sameRow && page_.loads() != place.pageLoads)
        // The report may be of the page that came since.
        refusal = QStringLiteral("Страница сменилась во время %1! Картинка не вставлена.");
    else if (!place.rows.unchangedIn(*grid))
        // After a sort or a deletion the row number names another product.
        refusal = QStringLiteral("Таблица изменилась во время %1! Картинка не вставлена.");
    else
        return pageStillServes(place, sameRow);
    status(refusal.arg(during), StatusColour::Red);
    return false;
}

bool ImagePickerWindow::pageStillServes(const PickPlace& place, bool sameRow)
{
    // The searched cell may have been edited meanwhile: the row names another product then. The
    // page's own answer needs the page still the row's.
    QString refusal;
    // With sameRow, page_.refusal compares the row with the current page. Otherwise the page row
    // captured at pick time is checked with rowChange. When neither applies, the pick is accepted.
    if (sameRow && place.row >= 0)
        refusal = page_.refusal(model_, place.searchSheet, place.row);
    else if (place.page)
        refusal = rowChange(model_, *place.page);
    if (refusal.isEmpty())
        return true;
    status(refusal, StatusColour::Red);
    return false;
}

void ImagePickerWindow::PROceedJSMessageWMDATA(const QString& report, const PickPlace& place)
{
    // A pick that downloads lets events run: a second report meanwhile is refused.
    if (t_IMGDOwnloadingIsInProcess) {
        host().message(QStringLiteral("Дождитесь завершения процедуры загрузки предыдущей картинки!"));
        return;
    }
    // Every path through the pick falls through to the reset below, so the flag is cleared
    // whatever the outcome.
    t_IMGDOwnloadingIsInProcess = true;
    // A DataPicture report gets the hint to point at an image. Kinds other than DataPicture and
    // Address are dropped without a message.
    const PickedPicture picked = pictureFromElementReport(report, service());
    if (picked.kind == PickedPicture::DataPicture)
        status(QStringLiteral("Сначала наведите курсор на изображение!"), StatusColour::Red);
    else if (picked.kind == PickedPicture::Address)
        insertPicture(picked.address, place);
    t_IMGDOwnloadingIsInProcess = false;
}

void ImagePickerWindow::insertPicture(const QString& address, const PickPlace& place)
{
    if (!stillAt(place, true, QStringLiteral("получения ссылки"))) {
        detail_->setText(QStringLiteral("Картинка не добавлена"));
        return;
    }
    // The row comes from the snapshot, not from t_F28CurrentRow, so the picture targets the row it
    // was picked for.
    const int row = place.row;
    const int col = targetColumn_->value();
    // Even with the toggle checked, nothing is downloaded when there is no preview_.
    const bool download = preview_ && saveToDisk_->isChecked();
    QString value = address;
    QString path;
    if (download) {
        const std::optional<PickedCopy> copy = downloadPicture(address, row);
        if (!copy)
            return;
        // With a download, the cell gets the saved copy's name instead of the address.
        value = copy->name;
        path = copy->path;
        // The picture still goes into the row it was picked for, when the user went on to another.
        // A copy no cell names is not left behind.
        if (!stillAt(place, false, QStringLiteral("скачивания картинки"))) {
            QFile::remove(path);
            detail_->setText(QStringLiteral("Картинка не добавлена"));
            return;
        }
    }
    // The searched row belongs to the sheet the search ran on.
    if (row < 0 || model_.GETActiveDataIndex() != place.searchSheet ||
        !putPickedPicture(model_, col, row, value, append_->isChecked())) {
        if (download)
            QFile::remove(path);
        status(QStringLiteral("Ошибка вставки картинки в ячейку указанного столбца!"), StatusColour::Red);
        detail_->setText(QStringLiteral("Строка %1 или столбец %2 вне таблицы поиска").arg(row).arg(col));
        return;
    }
    if (download) {
        status(QStringLiteral("Картинка успешно вставлена в столбец %1 строки %2 (%3)").arg(col).arg(row).arg(address));
        detail_->setText(QStringLiteral("Картинка успешно скачана (%1)").arg(path));
    } else {
        status(QStringLiteral("Ссылка на картинку успешно вставлена в столбец %1 строки %2 (%3)").arg(col).arg(row).arg(address));
        detail_->setText(QStringLiteral("Скачивание картинок на диск отключено"));
    }
    // A user who selected another row during the download has gone on already.
    if (nextRow_->isChecked() && t_F28CurrentRow == row)
        SelectNextRowForF28();
    // The count and caption change only after a successful insert.
    ++t_F28ObtainedImagesCount;
    UPDateF28Caption();
}

std::optional<ImagePickerWindow::PickedCopy> ImagePickerWindow::downloadPicture(const QString& address, int row)
{
    QString nameCell;
    const StringGrid* grid = model_.GETActiveStringGrid();
    const int namesColumn = namesColumn_->value();
    // The name cell is read only when both the column and the row lie inside the active grid;
    // otherwise nameCell stays empty.
    if (grid && namesColumn > 0 && namesColumn < grid->colCount() && row >= 0 && row < grid->rowCount())
        nameCell = grid->cell(namesColumn, row);
    QString name;
    QString error;
    bool downloaded = false;
    // The download runs on a worker while the events go on; closing the window stops it.
    const QString folder = folder_->text();
    QString path;
    // Reset before each download, so a stop left over from an earlier close or hide does not
    // cancel this one. Events keep running during the download, which lets a close set the flag
    // and is why PROceedJSMessageWMDATA refuses a second report.
    downloadStop_ = false;
    runWhilePumping([&] { path = AutoDownloadImage(address, folder, nameCell, name, downloaded, error, &downloadStop_); });
    if (!downloaded) {
        status(QStringLiteral("Ошибка скачивания картинки (%1)").arg(address), StatusColour::Red);
        detail_->setText(error);
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    preview_->GETImageDimensions(path, width, height, 1);
    // A copy no cell will name is not left behind.
    if (width == 0) {
        QFile::remove(path);
        status(QStringLiteral("Не удалось получить размеры изображения  (%1)").arg(address), StatusColour::Red);
        detail_->setText(QStringLiteral("Картинка не добавлена"));
        return std::nullopt;
    }
    // On failure CheckIMGFilters fills `error`, which is shown as the detail line.
    if (!CheckIMGFilters(width, height, filtersOn_->isChecked(), minWidth_->value(), minHeight_->value(), error)) {
        QFile::remove(path);
        status(QStringLiteral("Картинка не прошла фильтры (%1)").arg(address), StatusColour::Red);
        detail_->setText(error);
        return std::nullopt;
    }
    return PickedCopy{name, path};
}

void ImagePickerWindow::SelectNextRowForF28()
{
    StringGrid* grid = model_.GETActiveStringGrid();
    if (!grid)
        return;
    // Before any search the walk starts at row 0, so the first step lands on row 1. The column is
    // the search column, else the current column if above 0, else 1. For example, search column 0
    // and grid column 3 give column 3, row 1.
    if (t_F28CurrentRow == -1) {
        t_F28CurrentRow = 0;
        t_F28CurrentColumn = searchColumn_->value() > 0 ? searchColumn_->value() : grid->col() > 0 ? grid->col() : 1;
    }
    // On the last row nothing changes.
    if (t_F28CurrentRow + 1 >= grid->rowCount())
        return;
    grid->setCurrentCell(t_F28CurrentColumn, t_F28CurrentRow + 1);
    ++t_F28CurrentRow;
    // The page stays the row before's: a pick is refused until this row has a page of its own.
    if (!OpenImageHandlerURL(*grid, t_F28CurrentColumn, t_F28CurrentRow))
        detail_->setText(QStringLiteral("В строке %1 нет текста для поиска картинки").arg(t_F28CurrentRow));
}

void ImagePickerWindow::chooseFolder()
{
    const QString typed = ClearStringTails(folder_->text());
    // Creating the typed path first lets the dialog open at it even when it does not exist yet.
    CreatePath(typed);
    QString folder = host().chooseFolder(QStringLiteral("Select a directory"), typed);
    if (folder.isEmpty())
        return;
    // A trailing slash keeps the folder in the same form as the default contentDir() + "Images/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    folder_->setText(folder);
}

void ImagePickerWindow::status(const QString& text, StatusColour colour)
{
    status_->setText(text);
    status_->setToolTip(text);
    // Any other colour keeps the previous style sheet.
    if (colour == StatusColour::Green)
        status_->setStyleSheet(QStringLiteral("color: green"));
    else if (colour == StatusColour::Red)
        status_->setStyleSheet(QStringLiteral("color: red"));
}

void ImagePickerWindow::UPDateF28Caption()
{
    // For example, "ImageHandler (3/12/5)" means column 3, row 12 and five pictures obtained.
    setWindowTitle(QStringLiteral("ImageHandler (%1/%2/%3)")
                       .arg(t_F28CurrentColumn)
                       .arg(t_F28CurrentRow)
                       .arg(t_F28ObtainedImagesCount));
}

}  // namespace korvel
