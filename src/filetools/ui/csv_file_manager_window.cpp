/*
 * Runs a two-pane CSV file manager. In each pane, a places list picks a folder whose CSV files
 * listCsvFiles returns as records, shown row by row in a file tree; records and tree rows share
 * indexes. The program-wide marked-files list, each pane's places, the selected place and the sort
 * type are bound to settings. Showing the window lists each pane once and fills the save-name
 * boxes. t_CanCheckColorPanels gates the red/green save stripe, and loads and saves are gated by
 * t_F50_AnOperationIsGoing and progressRunMayStart. A global hook lets other code refill the save
 * names through the last-made window.
 */
#include "filetools/ui/csv_file_manager_window.h"

#include "filetools/checked_csv_files.h"
#include "storage/settings_registry.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/command_guard.h"
#include "workbook/csv_options.h"
#include "workbook/desktop_open.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/progress_run.h"
#include "workbook/sheet_files.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The same colour appears as rgb(192, 220, 192) in the selection style sheets of both lists, so
// the stripe and the selections match.
const QColor kMoneyGreen(192, 220, 192);
const QColor kMarkedText(6, 6, 204);

// The window whose fields MakePasteF50FN fills: the one made last.
CsvFileManagerWindow* pasteTarget = nullptr;

// Per-pane object names and settings tags, so buildPane and bindSettings share one code path for
// both panes.
struct PaneNames {
    const char* places;
    const char* files;
    const char* header;
    const char* search;
    const char* saveName;
    const char* save;
    const char* stripe;
    const char* addPlace;
    const char* removePlace;
    const char* explorer;
    const char* refresh;
    const char* load;
    const char* mark;
    const char* saveAs;
    const char* placesTag;
    const char* placeIndexTag;
    const char* sortTag;
};

// Entry 0 is the left pane, entry 1 the right.
const PaneNames kPaneNames[2] = {
    {"ListBox3", "ListBox1", "HeaderControl1", "Edit1", "Edit3", "Button17", "Panel11", "Button1", "Button3",
     "Button9", "Button11", "Button5", "Button7", "Button15", "F50_LB3", "F50_LB3_II", "F50_LB1SORTTYPE"},
    {"ListBox4", "ListBox2", "HeaderControl2", "Edit2", "Edit4", "Button18", "Panel12", "Button2", "Button4",
     "Button10", "Button12", "Button6", "Button8", "Button16", "F50_LB4", "F50_LB4_II", "F50_LB2SORTTYPE"},
};

// The default place: the content folder.
QString defaultPlace()
{
    return QDir::cleanPath(contentDir());
}

// Gives only the file name, with no folder. "Unnamed.csv" is returned when no grid is active or
// the active data has an empty FileName.
QString activeSheetFileName()
{
    Sheets& model = sheets();
    const int index = model.GETActiveDataIndex();
    const QString name = model.GETActiveStringGrid() ? model.data(index).FileName : QString();
    return name.isEmpty() ? QStringLiteral("Unnamed.csv") : fileNameOf(toPlatformPath(name));
}

// Creates a named push button with an optional tooltip; an empty hint leaves the tooltip empty.
QPushButton* button(const QString& text, const char* name, QWidget* parent, const QString& hint = {})
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setToolTip(hint);
    return b;
}

}  // namespace

CsvFileManagerWindow::CsvFileManagerWindow(QWidget* parent) : QWidget(parent, kOwnedLargeWindow)
{
    setObjectName(QStringLiteral("Form50"));
    setWindowTitle(QStringLiteral("CSV File Manager"));

    auto* panesLayout = new QHBoxLayout;
    // Both panes get equal stretch so they split the width evenly.
    for (int i = 0; i < 2; ++i)
        panesLayout->addWidget(buildPane(i), 1);
    auto* resetMarksButton = button(QStringLiteral("Сброс маркировки"), "Button14", this);
    connect(resetMarksButton, &QPushButton::clicked, this, &CsvFileManagerWindow::resetMarks);
    auto* statusBar = named(new QStatusBar(this), "StatusBar1");
    status_ = new QLabel(statusBar);
    statusBar->addWidget(status_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panesLayout, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(resetMarksButton);
    bottom->addStretch();
    layout->addLayout(bottom);
    layout->addWidget(statusBar);
    resize(1100, 600);

    closeOnEscape(this, "Action1");

    // Runs after both panes exist, because the bindings capture pane widgets.
    bindSettings();
    // The hook reaches only the most recently constructed window, and only while it is visible.
    pasteTarget = this;
    setMakePasteF50FNHook([] {
        if (pasteTarget && pasteTarget->isVisible())
            pasteTarget->MakePasteF50FN();
    });
}

CsvFileManagerWindow::~CsvFileManagerWindow()
{
    // The pointer is cleared only if it still names this window, so a newer window's registration
    // survives.
    if (pasteTarget == this)
        pasteTarget = nullptr;
}

QWidget* CsvFileManagerWindow::buildPane(int index)
{
    const PaneNames& n = kPaneNames[index];
    Pane& p = panes_[index];
    auto* w = new QWidget(this);

    p.places = named(new QListWidget(w), n.places);
    // The pane starts with one place so it always has a folder, even before settings load.
    p.places->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), defaultPlace()));
    p.places->setCurrentRow(0);
    p.places->setMaximumHeight(110);
    p.places->setStyleSheet(
        QStringLiteral("QListWidget::item:selected { background: rgb(192, 220, 192); color: black; }"));

    p.files = named(new QTreeWidget(w), n.files);
    p.files->setColumnCount(4);
    p.files->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Имя файла"), QStringLiteral("Дата изменения"),
                              QStringLiteral("Размер")});
    p.files->header()->setObjectName(QLatin1String(n.header));
    p.files->header()->setSectionsClickable(true);
    const int widths[] = {37, 270, 127, 50};
    for (int c = 0; c < 4; ++c)
        p.files->setColumnWidth(c, widths[c]);
    p.files->setRootIsDecorated(false);
    p.files->setUniformRowHeights(true);
    p.files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p.files->setStyleSheet(QStringLiteral("QTreeWidget::item:selected { background: rgb(192, 220, 192); }"));
    // The window filters the tree's key presses so that Space and Copy reach eventFilter.
    p.files->installEventFilter(this);

    p.search = named(new QLineEdit(w), n.search);
    p.saveName = named(new QLineEdit(w), n.saveName);
    p.save = button(QStringLiteral("Сохранить"), n.save, w,
                    QStringLiteral("Сохранить открытую таблицу с указанным именем"));
    p.stripe = named(new QFrame(w), n.stripe);
    p.stripe->setFixedWidth(3);
    p.stripe->setAutoFillBackground(true);
    QPalette palette = p.stripe->palette();
    palette.setColor(QPalette::Window, kMoneyGreen);
    p.stripe->setPalette(palette);

    auto* addPlaceButton = button(QStringLiteral("Добавить место"), n.addPlace, w);
    auto* removePlaceButton = button(QStringLiteral("Убрать место"), n.removePlace, w);
    auto* explorerButton = button(QStringLiteral("Проводник"), n.explorer, w);
    auto* refreshButton =
        button(QStringLiteral("Обновить"), n.refresh, w, QStringLiteral("Получить список файлов из выбранного места"));
    auto* loadButton = button(QStringLiteral("Загрузить файл(ы)"), n.load, w,
                              QStringLiteral("Загрузить выбранные в списке файлы (двойной клик по элементу)"));
    auto* markButton = button(
        QStringLiteral("Маркировка"), n.mark, w,
        QStringLiteral("Пометить/снять отметку с выбранного файла (помеченные файлы сохраняются и при перезапуске "
                       "программы, нажимайте пробел для маркировки/снятия отметки)"));
    auto* saveAsButton = button(QStringLiteral("Сохранить как"), n.saveAs, w);

    auto* placeButtons = new QHBoxLayout;
    for (QPushButton* b : {addPlaceButton, removePlaceButton, explorerButton, refreshButton})
        placeButtons->addWidget(b);
    placeButtons->addStretch();
    auto* fileButtons = new QHBoxLayout;
    for (QPushButton* b : {loadButton, markButton, saveAsButton})
        fileButtons->addWidget(b);
    fileButtons->addStretch();
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Поиск"), w));
    searchRow->addWidget(p.search, 1);
    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(2);
    saveRow->addWidget(p.stripe);
    saveRow->addWidget(p.saveName, 1);
    saveRow->addWidget(p.save);

    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.places);
    layout->addLayout(placeButtons);
    layout->addWidget(p.files, 1);
    layout->addLayout(searchRow);
    layout->addLayout(fileButtons);
    layout->addLayout(saveRow);

    // Clicking a place relists the pane.
    onListClick(p.places, [this, index] { refreshPane(index); });
    connect(refreshButton, &QPushButton::clicked, this, [this, index] { refreshPane(index); });
    connect(addPlaceButton, &QPushButton::clicked, this, [this, index] { addPlace(index); });
    connect(removePlaceButton, &QPushButton::clicked, this, [this, index] { removePlace(index); });
    connect(explorerButton, &QPushButton::clicked, this, [this, index] { openPlaceFolder(index); });
    connect(p.files->header(), &QHeaderView::sectionClicked, this,
            [this, index](int section) { sortBySection(index, section); });
    connect(p.files, &QTreeWidget::itemDoubleClicked, this, guarded([this, index] { openFiles(index, true); }));
    connect(loadButton, &QPushButton::clicked, this, guarded([this, index] { openFiles(index, false); }));
    connect(markButton, &QPushButton::clicked, this, [this, index] { toggleMarks(index); });
    connect(p.search, &QLineEdit::textChanged, this, [this, index] { search(index); });
    connect(p.search, &QLineEdit::returnPressed, this, [this, index] { search(index); });
    connect(p.saveName, &QLineEdit::textChanged, this, [this, index](const QString& text) {
        // The name is mirrored into the search box only while the user types in it, so
        // MakePasteF50FN's programmatic fills do not trigger a search. The stripe check takes a
        // 1-based index, hence index + 1.
        if (isVisible() && panes_[index].saveName->hasFocus())
            panes_[index].search->setText(text);
        CheckSaveWarningImage(index + 1);
    });
    connect(p.saveName, &QLineEdit::returnPressed, this, [this, index] { saveIntoPane(index); });
    connect(p.save, &QPushButton::clicked, this, guarded([this, index] { saveIntoPane(index); }));
    connect(saveAsButton, &QPushButton::clicked, this, guarded([this, index] { saveAs(index); }));
    return w;
}

void CsvFileManagerWindow::bindSettings()
{
    SettingsRegistry& registry = settingsRegistry();
    // The marked-files list is saved as a list value and rebuilt through LoadCSVFilesListFromStr
    // on load.
    registry.bind(QStringLiteral("CHECKEDCSVFILESLIST"),
                  {SettingKind::List,
                   [] { return std::optional<QString>(listToSettingValue(t_CheckedCSVFilesList().items())); },
                   [](const QString& v) { LoadCSVFilesListFromStr(v); }},
                  this);
    for (int i = 0; i < 2; ++i) {
        QListWidget* places = panes_[i].places;
        const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
        // Loading replaces all places. An empty saved list falls back to the default place, so a
        // pane never ends up without a place.
        registry.bind(QLatin1String(kPaneNames[i].placesTag),
                      {SettingKind::List,
                       [places] {
                           QStringList lines;
                           for (int r = 0; r < places->count(); ++r)
                               lines << places->item(r)->text();
                           return std::optional<QString>(listToSettingValue(lines));
                       },
                       [places, folder](const QString& v) {
                           places->clear();
                           for (const QString& line : settingValueToList(v))
                               places->addItem(new QListWidgetItem(folder, line));
                           if (places->count() == 0) {
                               places->addItem(new QListWidgetItem(folder, defaultPlace()));
                               places->setCurrentRow(0);
                           }
                       }},
                      places);
        bindListIndex(QLatin1String(kPaneNames[i].placeIndexTag), places);
        registry.bind(QLatin1String(kPaneNames[i].sortTag),
                      {SettingKind::Integer,
                       [this, i] { return std::optional<QString>(QString::number(panes_[i].sortType)); },
                       [this, i](const QString& v) {
                           // A value that does not parse as an integer is ignored, and the current
                           // sort type stays.
                           if (const std::optional<int> n = settingValueToInt(v))
                               panes_[i].sortType = *n;
                       }},
                      this);
    }
}

void CsvFileManagerWindow::showWindow()
{
    bringForward(this);
}

// Stripe checks are off while listing. Only panes with an empty currentDir are listed, so showing
// the window again keeps the earlier listings. Checks are then re-enabled before the names are
// filled and both stripes are checked.
void CsvFileManagerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    t_CanCheckColorPanels = false;
    for (int i = 0; i < 2; ++i) {
        const QListWidgetItem* place = panes_[i].places->currentItem();
        if (panes_[i].currentDir.isEmpty() && place)
            listPlace(i, place->text());
    }
    t_CanCheckColorPanels = true;
    MakePasteF50FN();
    CheckSaveWarningImage(1);
    CheckSaveWarningImage(2);
}

void CsvFileManagerWindow::closeEvent(QCloseEvent* event)
{
    // With checks off, edits to the save names while the window is closed do not recolour the
    // stripes.
    t_CanCheckColorPanels = false;
    QWidget::closeEvent(event);
}

void CsvFileManagerWindow::listPlace(int pane, const QString& DirPath)
{
    Pane& p = panes_[pane];
    // currentDir always ends in '/', so saveIntoPane and saveAs can append a file name directly.
    p.currentDir = QDir::cleanPath(toPlatformPath(ClearStringTails(DirPath))) + QLatin1Char('/');
    p.records = listCsvFiles(p.currentDir, p.sortType);
    fillFileItems(pane);
}

// Rebuilds the tree from records; column 0 holds a gray 1-based row number, e.g. the third record
// shows "3".
void CsvFileManagerWindow::fillFileItems(int pane)
{
    Pane& p = panes_[pane];
    p.files->clear();
    QList<QTreeWidgetItem*> items;
    for (int r = 0; r < p.records.size(); ++r) {
        const CsvFileRecord& rec = p.records[r];
        auto* item = new QTreeWidgetItem(
            {QString::number(r + 1), rec.name, rec.dateText, QString::number(rec.sizeKb)});
        item->setForeground(0, Qt::gray);
        items << item;
    }
    p.files->addTopLevelItems(items);
    for (int r = 0; r < p.records.size(); ++r)
        styleItem(pane, r);
}

// Marked rows get blue text in columns 1–3 and a check icon on the name; column 0 keeps its gray.
void CsvFileManagerWindow::styleItem(int pane, int row)
{
    Pane& p = panes_[pane];
    QTreeWidgetItem* item = p.files->topLevelItem(row);
    const bool marked = p.records[row].marked;
    for (int c = 1; c < 4; ++c)
        item->setForeground(c, marked ? kMarkedText : QColor(Qt::black));
    item->setIcon(1, marked ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
}

void CsvFileManagerWindow::refreshPane(int pane)
{
    const QListWidgetItem* place = panes_[pane].places->currentItem();
    // Relisting needs the window shown and the current place actually selected, since a current
    // item can be unselected.
    if (isVisible() && place && place->isSelected())
        listPlace(pane, place->text());
    CheckSaveWarningImage(pane + 1);
}

void CsvFileManagerWindow::MakePasteF50FN()
{
    const QString name = activeSheetFileName();
    panes_[0].saveName->setText(name);
    panes_[1].saveName->setText(name);
}

// ObjectIndex is 1-based; values outside 1–2 and calls made while checks are off do nothing.
void CsvFileManagerWindow::CheckSaveWarningImage(int ObjectIndex)
{
    if (!t_CanCheckColorPanels || ObjectIndex < 1 || ObjectIndex > 2)
        return;
    Pane& p = panes_[ObjectIndex - 1];
    // The comparison ignores case. Example: typing "Report" becomes "report.csv", which matches a
    // listed "Report.CSV" and turns the stripe red. A name that already contains ".csv" anywhere
    // gets no suffix.
    QString name = ClearStringTails(p.saveName->text()).toLower();
    if (!name.contains(QStringLiteral(".csv")))
        name += QStringLiteral(".csv");
    bool taken = false;
    for (const CsvFileRecord& rec : p.records)
        taken = taken || rec.name.toLower() == name;
    QPalette palette = p.stripe->palette();
    palette.setColor(QPalette::Window, taken ? QColor(Qt::red) : kMoneyGreen);
    p.stripe->setPalette(palette);
    p.stripe->update();
}

void CsvFileManagerWindow::addPlace(int pane)
{
    // An empty result means the user cancelled, and then nothing is added.
    const QString folder = host().chooseFolder(QStringLiteral("Добавить место"), QString());
    if (!folder.isEmpty()) {
        QListWidget* places = panes_[pane].places;
        places->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), QDir::cleanPath(folder)));
        places->setCurrentRow(places->count() - 1);
        // The list shows the cleaned path, while listPlace gets the raw folder and cleans it
        // itself.
        listPlace(pane, folder);
    }
    CheckSaveWarningImage(pane + 1);
}

void CsvFileManagerWindow::removePlace(int pane)
{
    QListWidget* places = panes_[pane].places;
    // Acts only on a place that is both current and selected.
    if (!places->currentItem() || !places->currentItem()->isSelected())
        return;
    if (host().confirm(QStringLiteral("Пожалуйста, подтвердите удаление")))
        delete places->takeItem(places->currentRow());
}

void CsvFileManagerWindow::openPlaceFolder(int pane)
{
    const QListWidgetItem* place = panes_[pane].places->currentItem();
    if (!place || !place->isSelected()) {
        host().message(QStringLiteral("Сначала выделите нужную папку."));
        return;
    }
    const QString folder = ClearStringTails(place->text());
    if (!folder.isEmpty())
        openFolderOnDesktop(toPlatformPath(folder));
}

// Each header column toggles between its own pair of sort types: name 1/2, date 3/4, size 5/6.
// Example: with type 1, clicking the name sets 2, and clicking the date then sets 3. A click on
// column 0 changes nothing.
void CsvFileManagerWindow::sortBySection(int pane, int section)
{
    int& type = panes_[pane].sortType;
    switch (section) {
    case 1:
        type = type == 1 ? 2 : 1;
        break;
    case 2:
        type = type == 3 ? 4 : 3;
        break;
    case 3:
        type = type == 5 ? 6 : 5;
        break;
    default:
        return;
    }
    const QListWidgetItem* place = panes_[pane].places->currentItem();
    if (place && place->isSelected())
        listPlace(pane, place->text());
}

void CsvFileManagerWindow::openFiles(int pane, bool focusedOnly)
{
    // A load shows the progress window, which another run may be using.
    if (!runMayStart(t_F50_AnOperationIsGoing) || !progressRunMayStart())
        return;
    // The flag is set only after both gates pass and is cleared after the load, which lets the
    // next run start.
    t_F50_AnOperationIsGoing = true;
    const Pane& p = panes_[pane];
    QStringList paths;
    // Both counts bound the loop, so a tree and records that are out of step cannot index past
    // either one.
    for (int r = 0; r < p.files->topLevelItemCount() && r < p.records.size(); ++r) {
        const QTreeWidgetItem* item = p.files->topLevelItem(r);
        // A double click opens just the current item, while the button opens every selected row in
        // list order.
        const bool chosen = focusedOnly ? item == p.files->currentItem() : item->isSelected();
        // A file deleted or replaced since the listing is left to the load, which names it and says why.
        if (chosen)
            paths << p.records[r].fullPath;
    }
    if (!paths.isEmpty())
        loadFilesIntoSheets(paths, csvOptions());
    t_F50_AnOperationIsGoing = false;
}

void CsvFileManagerWindow::toggleMarks(int pane)
{
    Pane& p = panes_[pane];
    QList<int> selected;
    for (int r = 0; r < p.files->topLevelItemCount() && r < p.records.size(); ++r) {
        if (p.files->topLevelItem(r)->isSelected())
            selected << r;
    }
    if (selected.isEmpty())
        return;
    // Updates the record, the program-wide marked list and the row style together.
    auto setMark = [&](int r, bool marked) {
        p.records[r].marked = marked;
        if (marked)
            ADDItemToCheckedCSVFilesList(p.records[r].fullPath);
        else
            RemoveItemFromCheckedCSVFilesList(p.records[r].fullPath);
        styleItem(pane, r);
    };
    // With a single selection the focused row is toggled, not necessarily the selected one.
    if (selected.size() == 1) {
        const int focused = p.files->indexOfTopLevelItem(p.files->currentItem());
        if (focused >= 0 && focused < p.records.size())
            setMark(focused, !p.records[focused].marked);
        return;
    }
    // With several rows selected, all of them take the opposite of the first one's mark. Example:
    // if the first is marked and the others are not, all become unmarked.
    const bool marked = !p.records[selected.first()].marked;
    for (int r : selected)
        setMark(r, marked);
}

void CsvFileManagerWindow::resetMarks()
{
    if (!host().confirm(QStringLiteral("Пожалуйста, подтвердите сброс маркировки со всех файлов")))
        return;
    // Rows are redrawn only by relisting, and refreshPane relists only a shown pane with a
    // selected place.
    t_CheckedCSVFilesList().clear();
    refreshPane(0);
    refreshPane(1);
}

void CsvFileManagerWindow::search(int pane)
{
    Pane& p = panes_[pane];
    // The old selection is cleared first, so an empty search text leaves nothing selected and
    // reports 0 found.
    p.files->clearSelection();
    const QString text = ClearStringTails(p.search->text()).toLower();
    int found = 0;
    for (int r = 0; !text.isEmpty() && r < p.files->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = p.files->topLevelItem(r);
        // A match is a case-insensitive substring of the file name column; the first match is
        // scrolled to the top.
        if (!item->text(1).toLower().contains(text))
            continue;
        item->setSelected(true);
        if (found++ == 0)
            p.files->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    setStatus(QStringLiteral("Найдено: ") + QString::number(found));
}

void CsvFileManagerWindow::saveIntoPane(int pane)
{
    // A save shows the progress window, which another run may be using.
    if (!runMayStart(t_F50_AnOperationIsGoing) || !progressRunMayStart())
        return;
    Pane& p = panes_[pane];
    const QString typed = ClearStringTails(p.saveName->text());
    // Both early returns come before the flag is set, so they leave no operation marked as
    // running.
    if (typed.isEmpty())
        return;
    // Without a listed place the name would land in whatever folder the process runs in.
    if (p.currentDir.isEmpty()) {
        host().message(QStringLiteral("Сначала выделите нужную папку."));
        return;
    }
    t_F50_AnOperationIsGoing = true;
    // The button is disabled and events are processed so the disabled state paints before the
    // blocking save.
    p.save->setEnabled(false);
    QApplication::processEvents();
    // currentDir ends with '/', so this joins folder and name. For example, folder "C:/data/" and
    // typed "out" give "C:/data/out.csv".
    QString FN = p.currentDir + typed;
    if (!FN.toLower().contains(QStringLiteral(".csv")))
        FN += QStringLiteral(".csv");
    const bool go = !QFileInfo::exists(FN) ||
                    host().confirm(QStringLiteral("Файл ") + FN +
                                   QStringLiteral(" уже существует. Подтверждаете перезапись?"));
    if (go) {
        const bool saved = saveSheetToFile(sheets().GETActiveDataIndex(), FN, csvOptions());
        // Relisting runs even if the save failed, so the listing reflects what is on disk.
        refreshPane(pane);
        refreshOpenFileWindows();
        // The other pane's box gets the typed name as well; it is not focused, so only its stripe
        // is rechecked.
        panes_[1 - pane].saveName->setText(typed);
        if (saved)
            setStatus(QStringLiteral("Файл ") + FN + QStringLiteral(" успешно сохранен"));
    }
    // The button and the flag are restored on every path after the flag was set.
    p.save->setEnabled(true);
    t_F50_AnOperationIsGoing = false;
}

void CsvFileManagerWindow::saveAs(int pane)
{
    const Pane& p = panes_[pane];
    Sheets& model = sheets();
    const int index = model.GETActiveDataIndex();
    if (!model.GETActiveStringGrid() || !progressRunMayStart())
        return;
    const QString current = model.data(index).FileName;
    // The proposal is this pane's folder plus the sheet's file name, or just the folder when the
    // sheet has no name.
    const QString proposed = p.currentDir + (current.isEmpty() ? QString() : fileNameOf(toPlatformPath(current)));
    const QString name = chooseSaveSheetName(proposed);
    if (name.isEmpty())
        return;
    saveSheetToFile(index, name, csvOptions());
    refreshOpenFileWindows();
    refreshPane(pane);
}

// Copies the names of the selected rows, one per line with CRLF separators.
void CsvFileManagerWindow::copySelectedNames(int pane)
{
    QStringList names;
    const QTreeWidget* files = panes_[pane].files;
    for (int r = 0; r < files->topLevelItemCount(); ++r) {
        if (files->topLevelItem(r)->isSelected())
            names << files->topLevelItem(r)->text(1);
    }
    host().setClipboardText(names.join(QStringLiteral("\r\n")));
}

bool CsvFileManagerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 2; ++i) {
            if (watched != panes_[i].files)
                continue;
            const auto* key = static_cast<QKeyEvent*>(event);
            // Space with no modifiers toggles marks, and the Copy shortcut copies names. Both are
            // consumed, so the tree never sees them.
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
                toggleMarks(i);
                return true;
            }
            if (key->matches(QKeySequence::Copy)) {
                copySelectedNames(i);
                return true;
            }
        }
    }
    // All other events pass on unchanged.
    return QWidget::eventFilter(watched, event);
}

void CsvFileManagerWindow::setStatus(const QString& text)
{
    status_->setText(text);
}

}  // namespace korvel
