/*
 * A tool window showing three figures about the active sheet's grid, filled from tableInfoTexts.
 * It refreshes on every show and when its link label is clicked. Each time it is shown, it is
 * placed inside the bottom-right corner of the active grid's cells.
 */
#include "mainwindow/ui/table_info_window.h"

#include "mainwindow/navigation.h"
#include "workbook/command_guard.h"
#include "workbook/ui/clickable_label.h"
#include "mainwindow/ui/main_window.h"
#include "workbook/ui/escape_closes.h"
#include "mainwindow/ui/sheet_view.h"
#include "workbook/ui/window_placement.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Pixels between the window's frame and the edges of the grid's cells.
constexpr int kGridGap = 8;

}  // namespace

TableInfoWindow::TableInfoWindow(MainWindow* window) : QWidget(window, Qt::Tool), window_(window)
{
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Информация о таблице"));
    auto* layout = new QVBoxLayout(this);
    const QString captions[] = {QStringLiteral("Строк"), QStringLiteral("Столбцов"), QStringLiteral("Товаров")};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(captions[i], this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        layout->addWidget(labels_[i]);
    }
    auto* refresh = new ClickableLabel(QStringLiteral("Обновить информацию"), this);
    refresh->setObjectName(QStringLiteral("Label4"));
    refresh->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(refresh);
    connect(refresh, &ClickableLabel::clicked, this, guarded(this, &TableInfoWindow::GETActiveTableInfo));
    closeOnEscape(this, "EscAction");
    resize(220, 120);
    // The placement is computed at show time, not in the constructor, because the active sheet and
    // the grid's size can change between shows.
    placeWhenShown(this, [this] { return besideGrid(); });
}

QRect TableInfoWindow::besideGrid() const
{
    // Starts from the size the frame is expected to have. With no active sheet view the frame is
    // returned unmoved, at the position expectedFrame gave.
    QRect frame = expectedFrame(this);
    const SheetView* view = window_->activeSheetView();
    if (!view)
        return frame;
    // The bottom right corner of the cells: clear of the menus, tool bars, the cell editor and the
    // grid's scroll bars, over the rows the user looks at least.
    const QWidget* cells = view->gridView()->viewport();
    // The viewport excludes the scroll bars, and mapping its width and height gives the screen
    // point at its bottom right. For example, a 600×400 viewport at screen (100, 200) gives (700,
    // 600), and the frame's corner then lands at (692, 592).
    const QPoint corner = cells->mapToGlobal(QPoint(cells->width(), cells->height()));
    frame.moveBottomRight(corner - QPoint(kGridGap, kGridGap));
    return frame;
}

void TableInfoWindow::GETActiveTableInfo()
{
    const StringGrid* grid = window_->sheetModel().GETActiveStringGrid();
    // With no active grid, the labels keep their previous texts.
    if (!grid)
        return;
    const QStringList texts = tableInfoTexts(*grid);
    // This indexes the first three texts, so tableInfoTexts must return at least three, in the
    // same order as the labels' captions.
    for (int i = 0; i < 3; ++i)
        labels_[i]->setText(texts[i]);
}

void TableInfoWindow::showEvent(QShowEvent* event)
{
    // The figures are refreshed before the base handler runs, so they match the table that is
    // active at the moment of showing.
    GETActiveTableInfo();
    QWidget::showEvent(event);
}

}  // namespace korvel
