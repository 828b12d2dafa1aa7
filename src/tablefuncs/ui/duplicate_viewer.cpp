#include "tablefuncs/ui/duplicate_viewer.h"

#include "tablefuncs/ui/duplicate_viewer_options_window.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/window_placement.h"
#include "workbook/sheets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace korvel {

namespace {

constexpr int kExtraTextRole = Qt::UserRole + 1;
// Between the page's controls and the viewer below them.
constexpr int kGapBelowControls = 6;
// The rows of the lists that the window keeps in sight besides the page's controls.
constexpr int kListRowsInSight = 5;

// Draws a listed row: its number, and the information text beside it in maroon.
class RowItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString extra = index.data(kExtraTextRole).toString();
        painter->save();
        const bool selected = opt.state & QStyle::State_Selected;
        painter->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        painter->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        painter->drawText(opt.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, opt.text);
        if (!extra.isEmpty()) {
            painter->setPen(QColor(0x80, 0, 0));
            painter->drawText(opt.rect.adjusted(47, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, extra);
        }
        painter->restore();
    }
};

}  // namespace

DuplicateViewer::DuplicateViewer(Sheets& model, DuplicateViewerOptionsWindow& options, QWidget* parent)
    : QWidget(parent), model_(model), options_(options), groupList_(new QListWidget), rowList_(new QListWidget)
{
    setObjectName(QStringLiteral("Panel1"));
    groupList_->setObjectName(QStringLiteral("ListBox1"));
    rowList_->setObjectName(QStringLiteral("ListBox2"));
    rowList_->setItemDelegate(new RowItemDelegate(rowList_));
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(groupList_);
    splitter->addWidget(rowList_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    onListClick(groupList_, [this] { ListBox1Click(); });
    onListClick(rowList_, [this] { ListBox2Click(); });
    rowList_->installEventFilter(this);
    installEventFilter(this);
    if (parent) {
        parent->installEventFilter(this);
        controls_ = parent->findChild<QWidget*>(QStringLiteral("TabSheet7Controls"));
    }
    if (controls_)
        controls_->installEventFilter(this);
}

void DuplicateViewer::fitToPage()
{
    // Right-aligned on its page, from 12 pixels right of the key-columns field to the page's right
    // edge, both lists sharing that width; below the page's controls, so that it covers none of them.
    QWidget* page = parentWidget();
    const QWidget* key = page ? page->findChild<QWidget*>(QStringLiteral("Edit14")) : nullptr;
    if (!page || !key || !controls_)
        return;
    const int keyLeft = key->mapTo(page, QPoint(0, 0)).x();
    const int width = std::max(0, page->width() - key->width() - keyLeft - 12);
    const int top = controls_->geometry().bottom() + 1 + kGapBelowControls;
    setGeometry(page->width() - width, top, width, std::max(0, page->height() - top));
    raise();
    keepRoomOnPage();
}

void DuplicateViewer::keepRoomOnPage()
{
    // The window opens lower than the page's controls need: while the viewer shows, it keeps the page
    // tall enough for them and for a few rows of the lists.
    QWidget* window = this->window();
    const int pageHeight = controls_->y() + controls_->sizeHint().height() + kGapBelowControls +
                           kListRowsInSight * fontMetrics().lineSpacing() + 2 * groupList_->frameWidth();
    const int height = window->height() - parentWidget()->height() + pageHeight;
    if (window->minimumHeight() == height)
        return;
    window->setMinimumHeight(height);
    keepOnScreen(window);
}

void DuplicateViewer::setGroups(const DuplicateGroups& groups, int sheet)
{
    DupsData = groups;
    const StringGrid* grid = model_.grid(sheet);
    taken_ = grid ? ListRows(sheet, *grid) : ListRows();
    groupList_->clear();
    rowList_->clear();
    for (const QStringList& group : DupsData)
        groupList_->addItem(duplicateGroupCaption(group));
    if (groupList_->count() > 0) {
        groupList_->setCurrentRow(0);
        ListBox1Click();
    }
}

void DuplicateViewer::ListBox1Click()
{
    const int index = groupList_->currentRow();
    if (index < 0 || index >= DupsData.size())
        return;
    // The rows of a closed sheet stay listed as they were, with the word why nothing changed.
    const StringGrid* grid = taken_.openGrid(model_);
    if (!grid)
        return;
    rowList_->clear();
    int infoColumn = options_.infoColumn();
    if (infoColumn >= grid->colCount())
        infoColumn = 0;
    const QStringList& group = DupsData[index];
    for (qsizetype i = 1; i < group.size(); ++i) {
        auto* item = new QListWidgetItem(group[i], rowList_);
        bool ok = false;
        const int row = group[i].toInt(&ok);
        if (infoColumn > 0)
            item->setData(kExtraTextRole, ok ? grid->cell(infoColumn, row) : QStringLiteral("Err"));
    }
    if (rowList_->count() > 0) {
        rowList_->setCurrentRow(0);
        ListBox2Click();
    }
}

void DuplicateViewer::ListBox2Click()
{
    const QListWidgetItem* item = rowList_->currentItem();
    if (!item)
        return;
    StringGrid* grid = taken_.goToGrid(model_);
    if (!grid)
        return;
    const int row = item->text().toInt();
    if (row >= 1 && row < grid->rowCount())
        SelectSGRow(*grid, row, model_.editor(taken_.sheet()));
}

void DuplicateViewer::writeNote()
{
    const QListWidgetItem* item = rowList_->currentItem();
    if (!item) {
        host().message(QStringLiteral("Сначала выделите нужный элемент."));
        return;
    }
    // The note belongs to the sheet the duplicates were found in: it is written there, while its rows
    // are those the groups were found in, inside the change frame.
    StringGrid* grid = taken_.goToGrid(model_);
    if (!grid)
        return;
    const int selected = item->text().toInt();
    const QString note = duplicateNote(*grid, selected, options_.noteColumn(), options_.sourceColumn());
    if (note.isEmpty())
        return;
    QList<int> rows;
    for (int i = 0; i < rowList_->count(); ++i)
        rows.append(rowList_->item(i)->text().toInt());
    model_.changeActiveSheet(
        [&](StringGrid& SG) { writeDuplicateNote(SG, rows, selected, options_.noteColumn(), note); });
    // The notes moved no row: the groups still name the rows they were found in.
    taken_.renew(model_);
}

bool DuplicateViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (((watched == parentWidget() || watched == controls_) && event->type() == QEvent::Resize && isVisible()) ||
        (watched == this && event->type() == QEvent::Show))
        fitToPage();
    if (watched == this && event->type() == QEvent::Hide)
        window()->setMinimumHeight(0);
    if (watched == rowList_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        writeNote();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
