/*
 * Shows the header row of the active sheet in the top grid and that of the added table in the
 * bottom grid, with matching column numbers. The user chooses a column in each grid and presses
 * the button, which runs transferHeadersIntoSheet and emits the mapping lines through transferred.
 * fill() must run first, because it records main_, the sheet that transfer() writes into even if
 * another sheet has since become active. A right press on the button shows help and clears
 * t_CannCB1, and the clicked handler only transfers while that flag is set.
 */
#include "tablefuncs/ui/header_transfer_window.h"

#include "tablefuncs/header_transfer.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

QTableWidget* headerGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(2, 1, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed height: room for exactly the two rows plus 24 pixels.
    grid->setFixedHeight(2 * grid->verticalHeader()->defaultSectionSize() + 24);
    return grid;
}

// Row 0 the column numbers, row 1 the names of row 1 of `SG`; column 0 stays hidden.
void fillHeaders(QTableWidget* grid, const StringGrid& SG)
{
    grid->clearContents();
    // At least one column, so that column 0 exists to hide even for an empty table. Grid column
    // indices then equal sheet column numbers; a 4-column sheet gives grid columns 0–3, of which
    // 1–3 are shown.
    grid->setColumnCount(std::max(SG.colCount(), 1));
    for (int col = 1; col < SG.colCount(); ++col) {
        grid->setItem(0, col, new QTableWidgetItem(QString::number(col)));
        // Column names come from sheet row 1.
        grid->setItem(1, col, new QTableWidgetItem(SG.cell(col, 1)));
    }
    grid->setColumnHidden(0, true);
}

}  // namespace

HeaderTransferWindow::HeaderTransferWindow(Sheets& model, const StringGrid& added, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), model_(model), added_(added)
{
    setObjectName(QStringLiteral("Form64"));
    setWindowTitle(QStringLiteral("Auto"));
    mainHeaders_ = headerGrid(this, "StringGrid1");
    addedHeaders_ = headerGrid(this, "StringGrid2");
    transferButton_ = new QPushButton(
        QStringLiteral("Заменить заголовки столбцов в основной (верхней) таблице (правый клик для справки)"), this);
    transferButton_->setObjectName(QStringLiteral("Button1"));
    transferButton_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainHeaders_);
    layout->addWidget(transferButton_);
    layout->addWidget(addedHeaders_);
    resize(900, 200);

    connect(transferButton_, &QPushButton::clicked, this, guarded([this] {
        if (t_CannCB1)
            transfer();
    }));
    closeOnEscape(this, "Esc");
}

void HeaderTransferWindow::fill()
{
    const StringGrid* active = model_.GETActiveStringGrid();
    // Remembers the sheet and its rows as they are now, so that transfer() targets this sheet
    // later.
    main_ = active ? ListRows(model_.GETActiveDataIndex(), *active) : ListRows();
    // Without an active sheet, an empty StringGrid leaves only the hidden column in the top grid.
    fillHeaders(mainHeaders_, active ? *active : StringGrid());
    fillHeaders(addedHeaders_, added_);
    // At the left edge of the screen, as wide inside as the screen less 100 pixels.
    placeFrameBy(this, [this] {
        const QRect desktop = screen()->geometry();
        QRect frame = expectedFrame(this);
        // frame.width() - width() is the size of the window decorations, so the inside width comes
        // to the screen width less 100. For example, a 1920-pixel screen with a 910 frame and a
        // 900 client gives a 1830 frame and an 1820 client.
        frame.setWidth(desktop.width() - 100 + frame.width() - width());
        frame.moveLeft(desktop.left());
        return frame;
    });
    bringForward(this);
}

bool HeaderTransferWindow::transfer()
{
    // Returns false without transferring while another progress run is active.
    if (!progressRunMayStart())
        return false;
    const std::optional<QStringList> lines =
        transferHeadersIntoSheet(model_, main_, added_, mainHeaders_->currentColumn(), addedHeaders_->currentColumn());
    // No lines means the transfer did not run, so nothing is emitted and no message is shown.
    if (!lines)
        return false;
    emit transferred(joinLines(*lines));
    host().message(QStringLiteral("Готово"));
    return true;
}

bool HeaderTransferWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == transferButton_ && event->type() == QEvent::MouseButtonPress) {
        // A right press shows the help and keeps the click from transferring; a left press allows it.
        const bool right = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        // Every press resets the flag, so a left press after a right one allows the transfer
        // again.
        t_CannCB1 = !right;
        if (right)
            sayNoHelpPages();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
