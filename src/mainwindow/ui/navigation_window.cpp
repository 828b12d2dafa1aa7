/*
 * Builds the navigation tool window: a splitter with the tab list and the column list above a
 * panel of clickable scroll targets. Both lists are refilled from the main window's sheet model. A
 * tab click switches the page control. A column click scrolls that column into view and sets the
 * shared column highlight that the grid paints; a refill or a loss of activation ends it. Scroll
 * targets come from navigateTarget applied to gridViewport and are carried out by scrollGridTo,
 * all in 1-based grid numbers.
 */
#include "mainwindow/ui/navigation_window.h"

#include "workbook/command_guard.h"
#include "workbook/highlight_state.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/list_click.h"
#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/ui/escape_closes.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/ui/window_placement.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace korvel {

namespace {

// List lines with their number (from 1) on the left: lime when selected or focused, grey otherwise.
class NumberedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text is drawn 29 pixels right of the row's left edge, leaving a margin for the number;
    // the whole row is filled first, so the margin takes the selection colour as well.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + 29);
        painter->fillRect(option.rect, option.state & QStyle::State_Selected
                                           ? option.palette.highlight()
                                           : option.palette.base());
        QStyledItemDelegate::paint(painter, shifted, index);
        // The number is drawn last, over the filled margin, as index.row() + 1, so the third line
        // shows 3.
        const bool lit = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->setPen(lit ? QColor(0, 255, 0) : QColor(Qt::gray));
        painter->drawText(option.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(index.row() + 1));
    }
};

QListWidget* makeList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    // The delegate is parented to the list, so it is deleted with it.
    list->setItemDelegate(new NumberedLineDelegate(list));
    return list;
}

// How many whole sections fit from `first` in `length` pixels (at least 1).
int wholeSections(QHeaderView* header, int first, int length)
{
    // Adds section sizes from `first` until the sum passes `length`, so a section cut by the edge
    // is not counted: sizes 20, 20, 20 in 50 pixels give 20 and 40 (counted), then 60 (stop), so
    // 2. No whole section, or `first` past the end, still yields 1.
    int count = 0, used = 0;
    for (int i = first; i < header->count(); ++i) {
        used += header->sectionSize(i);
        if (used > length)
            break;
        ++count;
    }
    return std::max(count, 1);
}

void scrollTo(QScrollBar* bar, QHeaderView* header, bool perItem, int section, int end)
{
    // In per-item mode the bar's value is a section index, capped at `end`; in per-pixel mode it
    // is the section's pixel position.
    bar->setValue(perItem ? std::min(section, end) : header->sectionPosition(section));
}

}  // namespace

GridViewport gridViewport(QTableView* view)
{
    GridViewport v;
    // rowAt(0) and columnAt(0) return -1 when nothing lies at the edge, as in an empty grid; the
    // clamp makes that section 0, and + 1 makes the numbers 1-based.
    v.TopRow = std::max(view->rowAt(0), 0) + 1;
    v.LeftCol = std::max(view->columnAt(0), 0) + 1;
    v.VisibleRows = wholeSections(view->verticalHeader(), v.TopRow - 1, view->viewport()->height());
    v.VisibleCols = wholeSections(view->horizontalHeader(), v.LeftCol - 1, view->viewport()->width());
    return v;
}

void scrollGridTo(QTableView* view, int TopRow, int LeftCol)
{
    // TopRow and LeftCol are 1-based; anything below 1 is taken as 1, then turned into a 0-based
    // section. The vertical cap is the bar's maximum, the horizontal one columnsEnd(view).
    scrollTo(view->verticalScrollBar(), view->verticalHeader(),
             view->verticalScrollMode() == QAbstractItemView::ScrollPerItem, std::max(TopRow, 1) - 1,
             view->verticalScrollBar()->maximum());
    scrollTo(view->horizontalScrollBar(), view->horizontalHeader(),
             view->horizontalScrollMode() == QAbstractItemView::ScrollPerItem, std::max(LeftCol, 1) - 1,
             columnsEnd(view));
}

NavigationWindow::NavigationWindow(MainWindow* window)
    : QWidget(window, Qt::Tool), window_(window), tabs_(makeList("ListBox1", this)), columns_(makeList("ListBox2", this))
{
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("Навигация по таблицам"));
    resize(173, 453);
    keepOwnWidth(this);  // the width is the window's own, too narrow for its whole caption

    tabs_->setMinimumHeight(60);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(tabs_);
    splitter->addWidget(columns_);
    // Starting heights 153 and 300; with the stretch factor on the column list, resizing the
    // window grows or shrinks that list.
    splitter->setSizes({153, 300});
    splitter->setStretchFactor(1, 1);

    // The list's context menu shows the list's own actions: here the single "N1" refresh item.
    columns_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* refresh = new QAction(QStringLiteral("Обновить список столбцов"), columns_);
    refresh->setObjectName(QStringLiteral("N1"));
    columns_->addAction(refresh);
    connect(refresh, &QAction::triggered, this, guarded(this, &NavigationWindow::UPDateSGColumnNamesList));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // A compass in three columns (W/2 and H/2 share the middle), in a smaller type, so that it fits
    // the window's 173 pixels.
    QFont small = panel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    panel->setFont(small);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 4, 2, 4);
    grid->setHorizontalSpacing(4);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    struct Target {
        const char* caption;
        int mode, row, col;
    };
    // Each target carries its NavigateTable mode and its compass row and column; "W/2" and "H/2"
    // both sit at (1, 1). Label object names follow the mode, "Label1" to "Label10".
    const Target targets[] = {{"Верх-лево", 1, 0, 0}, {"Верх", 2, 0, 1},      {"Верх-право", 3, 0, 2},
                              {"Лево", 4, 1, 0},      {"W/2", 5, 1, 1},       {"H/2", 6, 1, 1},
                              {"Право", 7, 1, 2},     {"Низ-лево", 8, 2, 0},  {"Низ", 9, 2, 1},
                              {"Низ-право", 10, 2, 2}};
    // Indexed by a target's compass column: left column aligned left, middle centred, right column
    // aligned right.
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (const Target& t : targets) {
        auto* label = new ClickableLabel(QString::fromUtf8(t.caption), panel);
        label->setObjectName(QStringLiteral("Label%1").arg(t.mode));
        // The two middle targets go into the horizontal sub-layout, because a grid cell holds only
        // one of them.
        if (t.row == 1 && t.col == 1)
            middle->addWidget(label);
        else
            grid->addWidget(label, t.row, t.col, alignments[t.col]);
        connect(label, &ClickableLabel::clicked, this, guarded([this, mode = t.mode] { NavigateTable(mode); }));
    }
    // The shared middle layout is placed in cell (1, 1), centred.
    grid->addLayout(middle, 1, 1, Qt::AlignHCenter);
    auto* sideBySide = new ClickableLabel(QStringLiteral("Расположить окна рядом"), panel);
    sideBySide->setObjectName(QStringLiteral("Label11"));
    sideBySide->setStyleSheet(QStringLiteral("color: navy;"));
    // The side-by-side label spans all three columns in row 3, below the compass.
    grid->addWidget(sideBySide, 3, 0, 1, 3);
    connect(sideBySide, &ClickableLabel::clicked, this, &NavigationWindow::placeWindowsSideBySide);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addWidget(panel);

    // The current row is read at click time; it is -1 when no line is selected, and both handlers
    // ignore negative lines.
    onListClick(tabs_, [this] { tabClicked(tabs_->currentRow()); });
    onListClick(columns_, [this] { columnClicked(columns_->currentRow()); });
    closeOnEscape(this, "Action1");
}

QTableView* NavigationWindow::activeView() const
{
    SheetView* view = window_->activeSheetView();
    // Null while no sheet view is active; every caller then does nothing.
    return view ? view->gridView() : nullptr;
}

void NavigationWindow::UPDateTablesTabsData()
{
    const Sheets& model = window_->sheetModel();
    QStringList captions;
    // The captions follow model.tabs() in order, so a list line's index is its tab position;
    // tabClicked relies on that when it hands the line to the page control.
    for (int index : model.tabs())
        captions << model.caption(index);
    tabs_->clear();
    tabs_->addItems(navigationTabNames(captions));
    // The active tab is selected only when it is in range; with no active tab (negative) no line
    // is selected.
    if (model.activeTab() >= 0 && model.activeTab() < tabs_->count())
        tabs_->setCurrentRow(model.activeTab());
    UPDateSGColumnNamesList();
}

void NavigationWindow::UPDateSGColumnNamesList()
{
    columns_->clear();
    // With no active grid the column list stays empty; the highlight ends either way.
    if (const StringGrid* grid = window_->sheetModel().GETActiveStringGrid())
        columns_->addItems(navigationColumnNames(*grid));
    endColumnHighlight();
}

void NavigationWindow::NavigateTable(int NavigateMode)
{
    QTableView* view = activeView();
    const StringGrid* grid = window_->sheetModel().GETActiveStringGrid();
    // Both the view and its grid are needed; with no active sheet nothing scrolls.
    if (!view || !grid)
        return;
    // The target is computed from the viewport as shown now, then only the scroll position
    // changes.
    const GridViewport target = navigateTarget(*grid, NavigateMode, gridViewport(view));
    scrollGridTo(view, target.TopRow, target.LeftCol);
}

void NavigationWindow::placeWindowsSideBySide()
{
    // The main window is restored from maximised or minimised before its frame is placed.
    window_->showNormal();
    // Both as high as the work area: this window at its right edge, the main window in the rest.
    placeFrameBy(this, [this] {
        const QRect area = workArea(window_);
        const int width = expectedFrame(this).width();
        // Example: a work area at x 0 and 1920 wide, with a frame 190 wide, puts this window at x
        // 1730; the main window then gets width 1730.
        return QRect(area.left() + area.width() - width, area.top(), width, area.height());
    });
    placeFrameBy(window_, [this] {
        const QRect area = workArea(window_);
        return QRect(area.left(), area.top(), area.width() - expectedFrame(this).width(), area.height());
    });
}

void NavigationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placed before the window manager maps the window; filled once it is up.
    if (!event->spontaneous() && !t_F40_WindowPosWasSet) {
        // At the top of the work area, 20 pixels from its right edge and 20 pixels shorter than it.
        placeFrameBy(this, [this] {
            const QRect area = workArea(this);
            const int width = expectedFrame(this).width();
            // Example: a work area at (0, 0), 1920 by 1040, with a frame 190 wide, gives x 1710
            // and height 1020.
            return QRect(area.left() + area.width() - width - 20, area.top(), width, area.height() - 20);
        });
        // Later showings leave the window where it is until mousePressEvent clears the flag.
        t_F40_WindowPosWasSet = true;
    }
    // With a zero delay the fill runs after the show has been handled; shown checks visibility
    // again, since the window may have been hidden by then.
    QTimer::singleShot(0, this, &NavigationWindow::shown);
}

void NavigationWindow::shown()
{
    if (isVisible())
        UPDateTablesTabsData();
}

void NavigationWindow::mousePressEvent(QMouseEvent* event)
{
    // A click on the background lets the next showing place the window again.
    t_F40_WindowPosWasSet = false;
    QWidget::mousePressEvent(event);
}

void NavigationWindow::changeEvent(QEvent* event)
{
    // The column highlight lasts only while this window is the active one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        endColumnHighlight();
    QWidget::changeEvent(event);
}

void NavigationWindow::tabClicked(int line)
{
    const Sheets& model = window_->sheetModel();
    // Out-of-range lines and the line of the tab that is already active are ignored.
    if (line < 0 || line >= int(model.tabs().size()) || line == model.activeTab())
        return;
    // The page control's own change runs the tab change (and its refreshes).
    window_->pageControl()->setCurrentIndex(line);
}

void NavigationWindow::columnClicked(int line)
{
    QTableView* view = activeView();
    if (line < 0 || !view)
        return;
    // List lines are 0-based and grid columns 1-based: the first line is column 1.
    const int c = line + 1;
    const GridViewport current = gridViewport(view);
    // The top row stays; only the left column changes, to the one columnIntoView gives for c.
    scrollGridTo(view, current.TopRow, columnIntoView(c, current));
    // The highlight state is shared with the grid's painting, so the grid is repainted to show it.
    highlightState().t_HighLightColumn = true;
    highlightState().t_ColumnToHL = c;
    repaintActiveGrid();
}

void NavigationWindow::endColumnHighlight()
{
    highlightState().t_HighLightColumn = false;
    highlightState().t_ColumnToHL = -1;
    repaintActiveGrid();
}

void NavigationWindow::repaintActiveGrid()
{
    if (QTableView* view = activeView())
        view->viewport()->update();
}

}  // namespace korvel
