/*
 * Lists the pictures named in one column of the active sheet, draws each entry with a thumbnail
 * made in the background, and shows the selected picture scaled in the lower pane. LoadItemsToLB1
 * reads the entries through imageViewerEntries, records the sheet's rows in entriesRows_, and
 * resets thumbnail state. The delegate's paint calls want() for each missing thumbnail.
 * ThumbnailLoader answers through a queued call to thumbnailReady, and a generation counter drops
 * answers that belong to an older load. Clicking an entry moves the grid's cell to that entry's
 * row, while SelectF37LB1Item moves the list to follow the grid. Flags in mainGridState are shared
 * with the grid.
 */
#include "images/ui/image_viewer_window.h"

#include "images/picked_images.h"
#include "images/thumbnail_loader.h"
#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "storage/ui/settings_bindings.h"
#include "workbook/cell_editor.h"
#include "workbook/desktop_open.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_layers.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

const QColor kGrey(128, 128, 128);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
// Every entry row is this fixed height. The thumbnail box is square, with a side of the row height
// minus 2.
constexpr int kItemHeight = 100;

// A checkable tool button used as a toggle; down sets its initial checked state.
QToolButton* checkButton(QWidget* parent, const char* name, const QString& text, const char* hint, bool down)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setCheckable(true);
    b->setChecked(down);
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

}  // namespace

// Draws an entry: thumbnail box, file name, extension and size line; asks for thumbnails it lacks.
class ViewerEntryDelegate : public QStyledItemDelegate {
public:
    explicit ViewerEntryDelegate(ImageViewerWindow& viewer) : QStyledItemDelegate(&viewer), viewer_(viewer) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kItemHeight}; }

    // For a rect r of height h = 100: the box sits at (left+2, top+2) with side 98, and text
    // starts at x = left+106. The name is drawn in 18 pt at the top. In 12 pt, the size line is 30
    // px down and the extension 48 px down.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int i = index.row();
        // Rows outside entries_, such as during a reload, paint nothing.
        if (i < 0 || i >= viewer_.entries_.size())
            return;
        const QRect r = option.rect;
        const int h = r.height();
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        const QRect box(r.left() + 2, r.top() + 2, h - 2, h - 2);
        const int x = r.left() + h + 6;
        const QString path = viewer_.entries_[i].path;
        QFont font = option.font;
        font.setPointSize(18);
        p->setFont(font);
        p->setPen(selected ? kMoneyGreen : QColor(Qt::darkGreen));
        p->drawText(QRect(x, r.top(), r.right() - x, 30), Qt::AlignLeft | Qt::AlignTop,
                    path.mid(path.lastIndexOf(u'/') + 1));
        font.setPointSize(12);
        p->setFont(font);
        p->setPen(selected ? QColor(Qt::white) : kGrey);
        p->drawText(QPoint(x, r.top() + 48 + QFontMetrics(font).ascent()), path.mid(path.lastIndexOf(u'.') + 1));

        // paint is const, so the request for a missing thumbnail goes through const_cast. want()
        // itself ignores repeats and lazy periods.
        const ViewerThumbnail* t = viewer_.thumbnail(i);
        if (!t)
            const_cast<ImageViewerWindow&>(viewer_).want(i);
        // The box is inset 3 px on each side and filled light grey. The image is drawn at that
        // inset plus the offsets the thumbnail carries.
        p->fillRect(box.adjusted(3, 3, -3, -3), QColor(230, 230, 230));
        if (t && t->usable)
            p->drawImage(box.left() + 3 + t->offsetX, box.top() + 3 + t->offsetY, t->image);
        // Until a thumbnail exists, the size line shows a waiting text.
        const QString line = t ? viewerThumbnailText(*t) : QStringLiteral("ожидание...");
        p->drawText(QPoint(x, r.top() + 30 + QFontMetrics(font).ascent()), line);
        p->restore();
    }

private:
    ImageViewerWindow& viewer_;
};

ImageViewerWindow::ImageViewerWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model)
{
    setObjectName(QStringLiteral("Form37"));
    keepOnScreenWhenShown(this);
    setWindowTitle(QStringLiteral("CSV Image Viewer"));

    column_ = named(new QSpinBox(this), "SpinEdit30");
    column_->setRange(1, 777777777);
    column_->setValue(3);
    column_->setToolTip(QStringLiteral("Укажите номер столбца с картинками"));
    auto* reload = named(new QToolButton(this), "ToolButton1");
    reload->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    reload->setToolTip(QStringLiteral("Получить/Обновить список картинок из указанного столбца таблицы (F3)"));
    separator_ = named(new QLineEdit(this), "Edit1");
    separator_->setToolTip(QStringLiteral("Укажите, каким символом разделены картинки в ячейке"));
    namesOnly_ = checkButton(this, "ToolButton37", QStringLiteral("/"),
                             "Обрезать начальные части путей картинок при взятии данных из ячеек CSV (брать из ячеек "
                             "только имена файлов изображений, без имен папок)",
                             false);
    onTop_ = checkButton(this, "ToolButton4", QStringLiteral("^"),
                         "Отображать CSV Image Viewer поверх всех других окон программы", true);
    folder_ = named(new QLineEdit(contentDir() + QStringLiteral("Images/"), this), "Edit22");
    folder_->setToolTip(QStringLiteral("Путь к папке с картинками"));
    auto* folderButton = named(new QPushButton(QStringLiteral("..."), this), "Button1");
    folderButton->setToolTip(QStringLiteral("Указать путь к папке с картинками"));
    list_ = named(new QListWidget(this), "LB1");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new ViewerEntryDelegate(*this));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    large_ = named(new QLabel(this), "Im1");
    large_->setMinimumHeight(60);
    large_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    status_ = named(new QStatusBar(this), "StatusBar1");

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{column_, reload, separator_, namesOnly_, onTop_})
        top->addWidget(w);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(folderButton);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(list_);
    splitter->addWidget(large_);
    splitter->setSizes({500, 187});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(folderRow);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);
    resize(420, 700);

    closeOnEscape(this, "Esc");
    auto* f3 = named(new QAction(this), "F3_F37_37");
    f3->setShortcut(Qt::Key_F3);
    // F3 and the reload button both run LoadItemsToLB1 through guarded.
    connect(f3, &QAction::triggered, this, guarded(this, &ImageViewerWindow::LoadItemsToLB1));
    addAction(f3);
    auto* open = named(new QAction(QStringLiteral("Открыть картинку (двойной клик)"), this), "N1");
    connect(open, &QAction::triggered, this, guarded(this, &ImageViewerWindow::openSelected));
    connect(list_, &QWidget::customContextMenuRequested, this, [this, open](const QPoint& at) {
        QMenu menu;
        menu.addAction(open);
        menu.exec(list_->viewport()->mapToGlobal(at));
    });

    connect(reload, &QToolButton::clicked, this, guarded(this, &ImageViewerWindow::LoadItemsToLB1));
    connect(folderButton, &QPushButton::clicked, this, &ImageViewerWindow::chooseFolder);
    // A single click moves the grid's cell. A double click or the context menu opens the file.
    onListClick(list_, [this] { entryClicked(list_->currentRow()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, guarded(this, &ImageViewerWindow::openSelected));
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ImageViewerWindow::scrolled);
    // A column typed by hand while the viewer is visible clears t_CanWeSetF37ImagePreViewColumn in
    // the shared state; F3_F37Execute clears it too.
    connect(column_, &QSpinBox::valueChanged, this, [this] {
        if (isVisible())
            mainGridState().t_CanWeSetF37ImagePreViewColumn = false;
    });
    connect(onTop_, &QToolButton::clicked, this, [this](bool on) { setStaysOnTop(this, on); });
    // Each tick comes 187 ms apart; tick() uses them to end lazy mode after scrolling.
    timer_.setInterval(187);
    connect(&timer_, &QTimer::timeout, this, &ImageViewerWindow::tick);

    // The loader calls back from its worker thread, so the result is posted to this object's
    // thread by a queued invokeMethod. The thumbnail is captured by value, so the posted call
    // holds its own copy.
    loader_ = std::make_unique<ThumbnailLoader>([this](int generation, int index, const ViewerThumbnail& t) {
        QMetaObject::invokeMethod(
            this, [this, generation, index, t] { thumbnailReady(generation, index, t); }, Qt::QueuedConnection);
    });

    bindLineEdit(QStringLiteral("F37_E1"), separator_);
    bindLineEdit(QStringLiteral("F37_E22"), folder_);
}

// The loader goes first: no thumbnail may arrive for a window being destroyed.
ImageViewerWindow::~ImageViewerWindow()
{
    loader_.reset();
}

const ViewerThumbnail* ImageViewerWindow::thumbnail(int i) const
{
    // Returns nullptr for an index outside the list or for a thumbnail not yet made.
    if (i < 0 || std::size_t(i) >= thumbnails_.size() || !thumbnails_[std::size_t(i)])
        return nullptr;
    return &*thumbnails_[std::size_t(i)];
}

void ImageViewerWindow::forgetThumbnails()
{
    // The generation is raised before anything else, so results already queued from the previous
    // list fail the check in thumbnailReady. Pending requests are cleared, and both vectors are
    // resized to the entry count with nothing known or asked.
    ++generation_;
    loader_->clear();
    thumbnails_.assign(std::size_t(entries_.size()), std::nullopt);
    asked_.assign(std::size_t(entries_.size()), 0);
}

void ImageViewerWindow::LoadItemsToLB1()
{
    StringGrid* SG = model_.GETActiveStringGrid();
    // loading_ blocks re-entry, e.g. a second F3 while the list is being rebuilt.
    if (loading_ || !SG)
        return;
    loading_ = true;
    t_CurrentColumn = column_->value();
    // The current row and the top visible row (the item at the viewport's point 1,1) are taken
    // before clear() so they can be restored on the new list.
    const int selected = list_->currentRow();
    const int topEntry = list_->indexAt(QPoint(1, 1)).row();
    CellEditor* editor = model_.editor(model_.t_ActiveDataEntryIndex());
    disableeditcelltext(editor);
    entries_ = imageViewerEntries(*SG, t_CurrentColumn, separator_->text(), imageViewerFolder(folder_->text()),
                                  namesOnly_->isChecked());
    entriesRows_ = ListRows(model_.t_ActiveDataEntryIndex(), *SG);
    forgetThumbnails();
    // Updates are turned off so the list is not repainted once per added item.
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const ViewerEntry& e : entries_)
        list_->addItem(e.path);
    // The old index may name a different picture in the new list, so the large-picture index is
    // reset.
    largeEntry_ = -1;
    // The selection and scroll position come back only if that index still exists in the new list.
    if (selected > 0 && selected < list_->count()) {
        list_->setCurrentRow(selected);
        drawLargePicture(entries_[selected].path);
        largeEntry_ = selected;
    }
    if (topEntry > 0 && topEntry < list_->count())
        list_->scrollToItem(list_->item(topEntry), QAbstractItemView::PositionAtTop);
    list_->setUpdatesEnabled(true);
    enableeditcelltext(editor, *SG);
    loading_ = false;
}

void ImageViewerWindow::setImagesColumn(int col)
{
    column_->setValue(col);
    LoadItemsToLB1();
}

void ImageViewerWindow::F3_F37Execute()
{
    showOnScreen(this);
    StringGrid* SG = model_.GETActiveStringGrid();
    if (!SG || SG->col() <= 0)
        return;
    mainGridState().t_CanWeSetF37ImagePreViewColumn = false;
    column_->setValue(SG->col());
    LoadItemsToLB1();
    SelectF37LB1Item(*SG, SG->col(), SG->row());
}

void ImageViewerWindow::SelectF37LB1Item(StringGrid& SG, int ACol, int ARow)
{
    if (isHidden() || ACol != t_CurrentColumn)
        return;
    // The entries' rows name other products once the rows moved: none is that row's.
    if (!entriesRows_.namesRowsOf(model_, SG)) {
        list_->clearSelection();
        return;
    }
    // The first entry of the row wins; a cell naming several pictures selects only its first
    // picture.
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ViewerEntry& e) { return e.row == ARow; });
    if (it == entries_.end()) {
        list_->clearSelection();
        return;
    }
    const int i = int(it - entries_.begin());
    // Clearing first matters in extended selection mode: afterwards only that one entry stays
    // selected.
    list_->clearSelection();
    list_->setCurrentRow(i);
    clearLargePicture();
    drawLargePicture(it->path);
    largeEntry_ = i;
}

void ImageViewerWindow::entryClicked(int index)
{
    if (index < 0 || index >= entries_.size())
        return;
    // A refused click leaves the picture shown, and the highlight on its entry: its word says why
    // nothing else changed.
    StringGrid* SG = entriesRows_.goToGrid(model_, kViewerRowsChanged);
    if (!SG) {
        if (largeEntry_ >= 0 && largeEntry_ < list_->count())
            list_->setCurrentRow(largeEntry_);
        else
            list_->clearSelection();
        return;
    }
    clearLargePicture();
    // CanWeDoSelectCellPROc is false only across setCurrentCell and host().pump(), while the
    // events of this move are processed. It is then set back to true.
    mainGridState().CanWeDoSelectCellPROc = false;
    SG->setCurrentCell(t_CurrentColumn, entries_[index].row);
    host().pump();
    mainGridState().CanWeDoSelectCellPROc = true;
    drawLargePicture(entries_[index].path);
    largeEntry_ = index;
    // The whole viewport is repainted so the new highlight shows.
    list_->viewport()->update();
    // The editor of the entries' sheet is loaded with the text of the newly selected cell.
    loadeditcelltext(model_.editor(entriesRows_.sheet()), *SG);
}

void ImageViewerWindow::openSelected()
{
    const int i = list_->currentRow();
    if (i < 0 || i >= entries_.size())
        return;
    // Only an existing picture goes to the system's viewer, never any other file a cell names.
    const QString path = entries_[i].path;
    if (QFileInfo(path).isFile() && readImageSize(path).isValid())
        openFileOnDesktop(path);
}

void ImageViewerWindow::chooseFolder()
{
    // The folder is made first so the dialog can start inside it. A cancelled dialog leaves the
    // field unchanged; a chosen path gets a trailing '/'.
    const QString folder = imageViewerFolder(folder_->text());
    if (!folder.isEmpty())
        CreatePath(folder);
    const QString chosen = host().chooseFolder(QStringLiteral("Select a directory"), folder);
    if (!chosen.isEmpty())
        folder_->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

void ImageViewerWindow::clearLargePicture()
{
    largePath_.clear();
    largeEntry_ = -1;
    status_->clearMessage();
    status_->setToolTip(QString());
    // expandedTo keeps the pixmap at least 1x1 when the label has no size yet, e.g. before layout.
    QPixmap grey(large_->size().expandedTo({1, 1}));
    grey.fill(kGrey);
    large_->setPixmap(grey);
}

void ImageViewerWindow::drawLargePicture(const QString& path)
{
    // The path is kept even when loading fails, so resizeEvent tries again at the new size.
    largePath_ = path;
    const QImage image = loadViewerPicture(path);
    QPixmap canvas(large_->size().expandedTo({1, 1}));
    canvas.fill(kGrey);
    if (!image.isNull()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // fitPictureRect places the image in the canvas. The status then reads, e.g., "/p/a.jpg
        // (800x600)".
        painter.drawImage(fitPictureRect(image.size(), canvas.size()), image);
        const QString text = QStringLiteral("%1 (%2x%3)").arg(path).arg(image.width()).arg(image.height());
        status_->showMessage(text);
        status_->setToolTip(text);
    }
    large_->setPixmap(canvas);
}

void ImageViewerWindow::scrolled()
{
    // No thumbnails while the list moves: two quiet ticks turn them on again.
    lazy_ = true;
    // Every scroll event sets ticks_ back to 0 and restarts the timer, so the count begins again
    // from the last movement.
    ticks_ = 0;
    timer_.start();
}

void ImageViewerWindow::tick()
{
    // The first tick after scrolling only counts (ticks_ goes from 0 to 1). The second tick, 374
    // ms after the last scroll, ends lazy mode and repaints, so paint asks for the thumbnails now
    // visible.
    if (ticks_ > 0) {
        lazy_ = false;
        timer_.stop();
        list_->viewport()->update();
    }
    ++ticks_;
}

void ImageViewerWindow::want(int i)
{
    // An entry is marked in asked_ only when its request is actually sent. Entries painted during
    // lazy mode are therefore asked for on the repaint after it ends.
    if (lazy_ || i < 0 || std::size_t(i) >= asked_.size() || asked_[std::size_t(i)])
        return;
    asked_[std::size_t(i)] = 1;
    loader_->request(generation_, i, entries_[i].path);
}

void ImageViewerWindow::thumbnailReady(int generation, int index, const ViewerThumbnail& thumbnail)
{
    // Results from an earlier generation, or for an index past the current list, are dropped. Only
    // the item's own rect is repainted.
    if (generation != generation_ || index < 0 || std::size_t(index) >= thumbnails_.size())
        return;
    thumbnails_[std::size_t(index)] = thumbnail;
    list_->viewport()->update(list_->visualItemRect(list_->item(index)));
}

void ImageViewerWindow::showEvent(QShowEvent* event)
{
    // The frame is placed only on the first show; later shows keep the position the window had.
    if (!placed_) {
        placed_ = true;
        // The frame: height the work area's - 14, top 0, right edge 14 pixels from the work area's.
        const QRect area = workArea(this);
        const int frameWidth = expectedFrame(this).width();
        // Example: a work area of 0,0 1920x1040 and a frame 420 wide give x = 1920-420-14 = 1486
        // and height 1026.
        placeFrame(this, QRect(area.left() + area.width() - frameWidth - 14, area.top(), frameWidth, area.height() - 14));
    }
    // Each show drops old thumbnails and starts a new generation. t_UseF37ImagePreView is true
    // exactly between show and hide.
    forgetThumbnails();
    mainGridState().t_UseF37ImagePreView = true;
    QWidget::showEvent(event);
}

void ImageViewerWindow::hideEvent(QHideEvent* event)
{
    mainGridState().t_UseF37ImagePreView = false;
    QWidget::hideEvent(event);
}

void ImageViewerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The large picture is redrawn at the new label size. With nothing shown, the grey placeholder
    // keeps its old size.
    if (!largePath_.isEmpty())
        drawLargePicture(largePath_);
}

}  // namespace korvel
