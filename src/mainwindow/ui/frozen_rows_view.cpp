/*
 * Builds the frozen-rows view over a main grid view. The constructor shares the main view's model
 * and selection model, copies its column sizes and display settings, and links its column resizes
 * and horizontal scroll bar so both views stay aligned. updateGeometries pins the vertical range
 * at zero and realigns the horizontal position after each relayout, and scrollContentsBy keeps the
 * first column flush after horizontal moves. An event filter on its viewport and on the row-number
 * viewport turns mouse, wheel and context-menu events into copies sent to the main view's
 * viewport.
 */
#include "mainwindow/ui/frozen_rows_view.h"

#include "mainwindow/ui/grid_scrolling.h"
#include "mainwindow/ui/sheet_drawing.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace korvel {

FrozenRowsView::FrozenRowsView(QTableView* main) : QTableView(main), main_(main)
{
    setObjectName(QStringLiteral("FrozenRows"));
    installSheetDrawing(this);
    setModel(main->model());
    // Sharing the selection model makes a selection made in either view show in both.
    setSelectionModel(main->selectionModel());
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setAutoScroll(false);  // a new current cell never scrolls the frozen rows away
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Edits happen only in the main view, to which presses on these cells are forwarded.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(main->selectionMode());
    setWordWrap(main->wordWrap());
    setShowGrid(main->showGrid());

    QPalette fixed = palette();
    // Base and text take the button colours so the cells look like a header.
    fixed.setColor(QPalette::Base, fixed.color(QPalette::Button));
    fixed.setColor(QPalette::Text, fixed.color(QPalette::ButtonText));
    setPalette(fixed);

    horizontalHeader()->hide();
    QHeaderView* columns = horizontalHeader();
    const QHeaderView* mainColumns = main->horizontalHeader();
    columns->setMinimumSectionSize(mainColumns->minimumSectionSize());
    columns->setDefaultSectionSize(mainColumns->defaultSectionSize());
    // Only sections whose size differs are resized, copying any width already set on the main
    // view.
    for (int c = 0; c < mainColumns->count(); ++c) {
        if (mainColumns->sectionSize(c) != columns->sectionSize(c))
            columns->resizeSection(c, mainColumns->sectionSize(c));
    }
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(main->verticalHeader()->defaultSectionSize());

    // Later resizes on the main view are mirrored here; the link runs one way only.
    connect(mainColumns, &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { setColumnWidth(column, width); });
    // The main view's horizontal value drives this one, never the reverse.
    connect(main->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // The main viewport goes under this view so the frozen rows are drawn on top of it.
    main->viewport()->stackUnder(this);
}

void FrozenRowsView::updateGeometries()
{
    // The scroll mode follows the main view so the values of both horizontal scroll bars mean the
    // same thing.
    if (horizontalScrollMode() != main_->horizontalScrollMode())
        setHorizontalScrollMode(main_->horizontalScrollMode());
    QTableView::updateGeometries();
    // The range is reset after the base relayout, which would otherwise set a vertical range
    // again.
    verticalScrollBar()->setRange(0, 0);  // the frozen rows never scroll away
    // A new range may have cut the value: the main view's column stays the first one shown.
    reachPastLastColumn(this, main_->horizontalScrollBar()->value());
}

void FrozenRowsView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal moves need the first column realigned.
    if (dx != 0)
        keepFirstColumnAtLeft(this);
}

bool FrozenRowsView::eventFilter(QObject* watched, QEvent* event)
{
    // The row numbers handle their own clicks (the grid's input takes the presses: Ctrl+click selects
    // the row); the wheel scrolls the main view as on the cells.
    const bool cells = watched == viewport();
    // Only events on the cells, or wheel events on the row numbers, are handled here; anything
    // else goes to QTableView.
    if (!cells && !(watched == verticalHeader()->viewport() && event->type() == QEvent::Wheel))
        return QTableView::eventFilter(watched, event);
    QWidget* target = main_->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The position is mapped through global coordinates into the main viewport's own, with
        // button, buttons, modifiers and device kept.
        QMouseEvent forwarded(e->type(), target->mapFromGlobal(e->globalPosition()), e->scenePosition(),
                              e->globalPosition(), e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
        QCoreApplication::sendEvent(target, &forwarded);
        // Returning true stops this view from also acting on the original event.
        return true;
    }
    case QEvent::Wheel: {
        const auto* e = static_cast<QWheelEvent*>(event);
        QWheelEvent forwarded(target->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                              e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(),
                              e->source(), e->pointingDevice());
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }
    case QEvent::ContextMenu: {
        const auto* e = static_cast<QContextMenuEvent*>(event);
        QContextMenuEvent forwarded(e->reason(), target->mapFromGlobal(e->globalPos()), e->globalPos(),
                                    e->modifiers());
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }
    default:
        // Other events on the cells, such as paint or resize, keep the default handling.
        return QTableView::eventFilter(watched, event);
    }
}

}  // namespace korvel
