#include "mainwindow/ui/sheet_drawing.h"

#include "mainwindow/fill_tools.h"
#include "workbook/grid_hooks.h"
#include "workbook/highlight_state.h"
#include "workbook/ui/grid_model.h"
#include "workbook/sheets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace korvel {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kSkyBlue(166, 202, 240);
const QColor kLightBlue(128, 128, 255);
const QColor kLightGreen(166, 206, 166);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kNavy(0, 0, 128);

// How many characters of a filled cell are drawn.
constexpr int kOverlayTextLength = 123;

void hline(QPainter* p, const QRect& rect, int y, const QColor& color)
{
    p->fillRect(rect.left(), y, rect.width(), 1, color);
}

void frame(QPainter* p, const QRect& rect, const QColor& color)
{
    p->fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    p->fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    p->fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    p->fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

// A fill statistics caption: its letters on lime, cut at the section's edge.
void caption(QPainter* p, const QRect& section, QPoint at, const QString& text, const QColor& color)
{
    p->save();
    p->setClipRect(section);
    const QRect box = p->boundingRect(QRect(at, QSize(4096, section.height())), Qt::AlignLeft | Qt::AlignTop, text);
    p->fillRect(box, kLime);
    p->setPen(color);
    p->drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    p->restore();
}

// The start of a cell's display text that draws in `rect` as the whole text does: every line that
// can show (a partly shown one too) and one more, so that the style still sees what follows, each
// cut far beyond the right edge (a character is at least a pixel wide), past where the style elides.
// Lines end at U+2028, which the delegate makes of the cell's line breaks.
QString shownText(const QString& text, const QRect& rect, const QFontMetrics& metrics)
{
    const qsizetype lineLength = 2 * qsizetype(rect.width()) + 16;
    if (text.size() <= lineLength)
        return text;
    int lines = rect.height() / std::max(metrics.lineSpacing(), 1) + 2;
    QString shown;
    for (qsizetype start = 0; lines > 0 && start < text.size(); --lines) {
        const QStringView line = QStringView(text).mid(start, lineLength + 1);
        const qsizetype end = line.indexOf(QChar::LineSeparator);
        if (end < 0) {
            shown += line.left(lineLength);
            break;
        }
        shown += line.left(end + 1);
        start += end + 1;
    }
    return shown;
}

// The current-cell markers: the active grid's current cell as last taken by a cell selection.
bool markersShown()
{
    return mainGridState().t_ActiveRow > 0 && mainGridState().t_ActiveColumn > 0;
}

// Paints the product count over the view's corner cell after the cell has drawn itself.
class CornerPainter final : public QObject {
public:
    CornerPainter(HighlightState& state, QObject* parent) : QObject(parent), state_(state) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !state_.t_ShowSGHeaderCaptions ||
            state_.t_SGHeaderCaptionsArray.isEmpty())
            return false;
        watched->event(event);
        auto* corner = static_cast<QWidget*>(watched);
        QPainter p(corner);
        caption(&p, corner->rect(), QPoint(3, 2), state_.t_SGHeaderCaptionsArray.first(), kRed);
        return true;
    }

private:
    HighlightState& state_;
};

}  // namespace

SheetCellDelegate::SheetCellDelegate(HighlightState& state, QObject* parent)
    : QStyledItemDelegate(parent), state_(state)
{
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!paintOverlay(painter, option, index))
        QStyledItemDelegate::paint(painter, option, index);
    paintLayers(painter, option.rect, index);
}

void SheetCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->rect.isValid())
        option->text = shownText(option->text, option->rect, option->fontMetrics);
}

bool SheetCellDelegate::paintOverlay(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // The overlay shown is always the active sheet's, whichever grid is painted.
    Sheets& model = sheets();
    const int active = model.t_ActiveDataEntryIndex();
    if (active < 0 || active >= model.count() || model.data(active).HasColors != u"1")
        return false;
    const QColor fill =
        paletteColor(overlayColor(model.colors(active), GridModel::gridRow(index), GridModel::gridCol(index)));
    if (!fill.isValid())
        return false;
    const QRect& r = option.rect;
    QColor text = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(r, kBlue);
        painter->fillRect(r.adjusted(3, 3, -3, -3), fill);
        text = option.palette.color(QPalette::WindowText);
    } else {
        painter->fillRect(r, fill);
    }
    // The text stands where the view puts the text of a cell without fill.
    QStyleOptionViewItem textOption = option;
    initStyleOption(&textOption, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &textOption, widget);
    painter->save();
    painter->setPen(text);
    painter->setFont(option.font);
    painter->setClipRect(r);
    painter->drawText(textRect.adjusted(style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data().toString().left(kOverlayTextLength));
    painter->restore();
    return true;
}

void SheetCellDelegate::paintLayers(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const int col = GridModel::gridCol(index), row = GridModel::gridRow(index);
    auto* gridModel = qobject_cast<const GridModel*>(index.model());
    const StringGrid* grid = gridModel ? &const_cast<GridModel*>(gridModel)->grid() : nullptr;
    // Only the highlights and the marks need the sheet's index: a search through the sheets.
    const auto sheet = [&] { return grid ? sheets().indexOfGrid(grid) : -1; };
    // The lines lie on the cell's own edge pixels: the view draws its grid lines after the cells.
    if (state_.t_HighlightRows && grid && isRowHighlighted(state_, sheet(), *grid, row)) {
        hline(painter, rect, rect.top(), kSkyBlue);
        hline(painter, rect, rect.bottom(), kSkyBlue);
        hline(painter, rect, rect.top() + 1, kBlue);
        hline(painter, rect, rect.bottom() - 1, kBlue);
    }
    if (state_.t_HighLightColumn && col == state_.t_ColumnToHL)
        frame(painter, rect, kLightBlue);
    if (markersShown() && row == mainGridState().t_ActiveRow) {
        hline(painter, rect, rect.top(), kLightGreen);
        hline(painter, rect, rect.bottom(), kLightGreen);
    }
    if (state_.rowMarkShown) {
        const int marked = sheet();
        if (marked >= 0 && state_.rowMarkShown(marked, row)) {
            hline(painter, rect, rect.top() + 2, kRed);
            hline(painter, rect, rect.bottom() - 2, kRed);
        }
    }
}

SheetHeaderView::SheetHeaderView(Qt::Orientation orientation, HighlightState& state, QWidget* parent)
    : QHeaderView(orientation, parent), state_(state)
{
    setSectionsClickable(true);
    setHighlightSections(true);
    // Column numbers stand at the left, so that the fill statistics fit beside them.
    if (orientation == Qt::Horizontal) {
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A collapsed column is 3 pixels wide.
        setMinimumSectionSize(3);
    }
}

void SheetHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const int number = logicalIndex + 1;  // grid column (row 0) or grid row (column 0)
    if (orientation() == Qt::Vertical) {
        if (markersShown() && number == mainGridState().t_ActiveRow)
            frame(painter, rect, kGreen);
        return;
    }
    if (state_.t_HighLightColumn && number == state_.t_ColumnToHL)
        frame(painter, rect, kLightBlue);
    if (markersShown() && number == mainGridState().t_ActiveColumn)
        frame(painter, rect, kGreen);
    if (state_.t_ShowSGHeaderCaptions && number < state_.t_SGHeaderCaptionsArray.size())
        caption(painter, rect, rect.topLeft() + QPoint(30, 2), state_.t_SGHeaderCaptionsArray.at(number), kNavy);
}

SheetCellDelegate* sheetCellDelegate()
{
    static SheetCellDelegate* delegate = new SheetCellDelegate(highlightState(), QCoreApplication::instance());
    return delegate;
}

void installSheetDrawing(QTableView* view)
{
    view->setItemDelegate(sheetCellDelegate());
    view->setHorizontalHeader(new SheetHeaderView(Qt::Horizontal, highlightState(), view));
    view->setVerticalHeader(new SheetHeaderView(Qt::Vertical, highlightState(), view));
    if (auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(new CornerPainter(highlightState(), corner));
}

}  // namespace korvel
