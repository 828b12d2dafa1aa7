/*
 * Shows a sheet's fill map in a tool window. Button1Click builds a FillMap from a grid with
 * buildFillMap and sizes the canvas to one pixel row per grid row and t_CWidth_ pixels per column.
 * The canvas sits in a scroll area and paints only the rows of each dirty rectangle. A number
 * strip above it follows the horizontal scroll bar to label the columns, and wheel events on the
 * viewport are taken over to scroll four pixel rows at a time. Moving over the canvas shows the
 * row under the pointer, and a press emits jumpRequested with that row and column.
 */
#include "mainwindow/ui/fill_map_window.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace korvel {

namespace {

// Colour of filled cells; runs of it are drawn over the white fill of the dirty rectangle.
const QColor kFilled(0, 128, 0);

}  // namespace

// The map itself: paints only the rows the paint event asks for.
class FillMapWindow::MapCanvas : public QWidget {
public:
    explicit MapCanvas(FillMapWindow& owner) : owner_(owner)
    {
        setObjectName(QStringLiteral("Image1"));
        setMouseTracking(true);
        // Each paint event fills its dirty rectangle white before drawing, which is what lets the
        // widget claim opaque painting without a background clear.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const QRect dirty = event->rect();
        p.fillRect(dirty, Qt::white);
        const FillMap& map = owner_.map_;
        const int cw = owner_.t_CWidth_;
        if (cw < 2)
            return;  // a column one pixel wide leaves nothing between the gaps
        // Pixel row y shows grid row y + 1, so a dirty rectangle with top 0 and bottom 9 gives
        // rows 1 to 10, cut at map.lastRow.
        const int firstRow = std::max(dirty.top() + 1, 1), lastRow = std::min(dirty.bottom() + 1, map.lastRow);
        for (int c = 1; c <= map.lastCol; ++c) {
            const int x0 = (c - 1) * cw;
            // Column c spans x0 to x0 + cw - 1; columns wholly outside the dirty rectangle are
            // skipped.
            if (x0 > dirty.right() || x0 + cw - 1 < dirty.left())
                continue;
            // Runs of filled rows are drawn as one rectangle.
            for (int r = firstRow; r <= lastRow; ++r) {
                // A filled cell starts a run, which the inner loop extends over the following
                // filled rows.
                if (!map.isFilled(c, r))
                    continue;
                int end = r;
                while (end + 1 <= lastRow && map.isFilled(c, end + 1))
                    ++end;
                // Width cw - 1 leaves each column's last pixel white as a gap; a run of rows 5 to
                // 8 becomes one rectangle at y 4, 4 pixels high.
                p.fillRect(x0, r - 1, cw - 1, end - r + 1, kFilled);
                // The for loop's increment then moves past the run's end.
                r = end;
            }
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The y coordinate plus one is the grid row under the pointer, the same mapping the paint
        // uses.
        owner_.rowLabel_->setText(QString::number(event->position().toPoint().y() + 1));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        // fillMapColumnAt turns the x coordinate and the column width into a column; the owner
        // decides what to do with the row and column.
        emit owner_.jumpRequested(at.y() + 1, fillMapColumnAt(at.x(), owner_.t_CWidth_));
    }

private:
    FillMapWindow& owner_;
};

// The column numbers above the map, following its horizontal scroll.
class FillMapWindow::NumberStrip : public QWidget {
public:
    explicit NumberStrip(FillMapWindow& owner) : owner_(owner)
    {
        setObjectName(QStringLiteral("Image2"));
        setFixedHeight(14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int cw = owner_.t_CWidth_;
        if (cw < 1)
            return;
        QFont small = font();
        small.setPixelSize(10);
        p.setFont(small);
        // The strip is outside the scroll area, so each number is shifted left by the horizontal
        // scroll value; the constructor's valueChanged connection repaints it.
        const int offset = owner_.scrollBox_->horizontalScrollBar()->value();
        for (int c = 1; c <= owner_.map_.lastCol; ++c) {
            const int x = (c - 1) * cw + 2 - offset;
            // x only grows with c, so the first number past the right edge ends the loop.
            if (x > width())
                break;
            // The width is kept at least 1 so a column only 1 or 2 pixels wide still gets a
            // rectangle for its number.
            p.drawText(QRect(x, 0, std::max(cw - 2, 1), height()), Qt::AlignLeft | Qt::AlignTop, QString::number(c));
        }
    }

private:
    FillMapWindow& owner_;
};

FillMapWindow::FillMapWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form57"));
    setWindowTitle(QStringLiteral("Карта заполненности таблицы"));
    resize(420, 600);

    auto* swatch = new QFrame(this);
    swatch->setFixedSize(15, 15);
    swatch->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid #808080;"));
    rowLabel_ = new QLabel(QStringLiteral("Строка"), this);
    rowLabel_->setObjectName(QStringLiteral("Label1"));
    auto* build = new QPushButton(QStringLiteral("Получить карту"), this);
    build->setObjectName(QStringLiteral("Button1"));
    connect(build, &QPushButton::clicked, this, &FillMapWindow::mapRequested);
    auto* top = new QHBoxLayout;
    top->addWidget(swatch);
    top->addWidget(rowLabel_);
    top->addStretch();
    top->addWidget(build);

    strip_ = new NumberStrip(*this);
    canvas_ = new MapCanvas(*this);
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setWidget(canvas_);
    // Not resizable, because Button1Click sets the canvas size itself so the scroll bars cover the
    // whole map.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // eventFilter uses this to replace the viewport's own wheel scrolling.
    scrollBox_->viewport()->installEventFilter(this);
    connect(scrollBox_->horizontalScrollBar(), &QScrollBar::valueChanged, strip_, qOverload<>(&QWidget::update));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(strip_);
    layout->addWidget(scrollBox_, 1);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("F57Close"));
    // Escape closes the window while it has focus.
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void FillMapWindow::showWindow()
{
    bringForward(this);
}

bool FillMapWindow::Button1Click(const StringGrid* SG)
{
    if (!SG)
        return false;
    // An empty optional means no map was built; map_, t_CWidth_ and the canvas then stay as they
    // were.
    std::optional<FillMap> map = buildFillMap(*SG);
    if (!map)
        return false;
    map_ = std::move(*map);
    // The column width comes from the viewport's width and the column count, so a map built in a
    // wider window gets wider columns.
    const int clientWidth = scrollBox_->viewport()->width();
    t_CWidth_ = fillMapColumnWidth(clientWidth, map_.lastCol);
    // At least the viewport's width and one pixel high, so a map with no rows still gives a canvas
    // of valid size.
    canvas_->resize(std::max(clientWidth, t_CWidth_ * map_.lastCol), std::max(map_.lastRow, 1));
    canvas_->update();
    strip_->update();
    return true;
}

bool FillMapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollBox_->viewport() && event->type() == QEvent::Wheel) {
        QScrollBar* bar = scrollBox_->verticalScrollBar();
        // Each wheel event moves four pixel rows, that is four grid rows: down for a negative
        // delta, up otherwise. Returning true keeps the scroll area from also scrolling by its own
        // step.
        bar->setValue(bar->value() + (static_cast<QWheelEvent*>(event)->angleDelta().y() < 0 ? 4 : -4));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
