/*
 * Lets the user pair items by title by hand. The left list shows titles from a column of the added
 * table, and the right list shows titles from a column of the active sheet. Choosing a right title
 * ranks every stored left title against it with rankTitles, marking the shared words. When one
 * title is selected in each list, addData copies the matched row into the sheet recorded by
 * fillMainTitles, using the column mapping in the memo. Both fill buttons should be pressed first,
 * because they set t_F49_List1Data, main_ and the done marks that ranking and copying read. Space
 * in the left list presses the add button, and Space in the right list toggles a title's done
 * mark.
 */
#include "tablefuncs/ui/manual_matching_window.h"

#include "tablefuncs/manual_matching.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Item data: the title and its ranking count apart from the text, so a title holding "|" stays whole.
constexpr int kTitleRole = Qt::UserRole;
// Holds the count of a ranked title, set in rankFor.
constexpr int kCountRole = Qt::UserRole + 1;
constexpr int kWordsRole = Qt::UserRole + 2;   // QStringList, the words as spelled
constexpr int kSharedRole = Qt::UserRole + 3;  // QVariantList of bool, one per word
// Holds 1 when a main title is done, and the title is then painted on green.
constexpr int kDoneRole = Qt::UserRole + 4;

QSpinBox* spin(QWidget* parent, const char* name, int min)
{
    // Every spin box here caps at 778 and starts at 1. Column boxes start their range at 1,
    // header-row boxes at 0.
    return spinBox(parent, name, min, 778, 1);
}

QLabel* boldLabel(const QString& text, const QColor& colour, QWidget* parent, const char* name)
{
    auto* l = named(new QLabel(text, parent), name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // colour.name() gives the "#rrggbb" form; for example, QColor(0x00,0x80,0x00) gives "#008000".
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return l;
}

// Candidates: each word in turn, shared ones on lime while the item is not current.
class CandidateDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList words = index.data(kWordsRole).toStringList();
        // Items without words, such as those from fillAddedTitles before any ranking, are drawn as
        // plain text by the base delegate.
        if (words.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // An item counts as current when it is selected or has focus, and it is then drawn on the
        // highlight colour.
        const bool current = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const QVariantList shared = index.data(kSharedRole).toList();
        painter->save();
        painter->fillRect(option.rect, current ? option.palette.highlight() : option.palette.base());
        const QFontMetrics metrics(option.font);
        const int space = metrics.horizontalAdvance(u' ');
        int x = option.rect.left() + 2;
        for (qsizetype k = 0; k < words.size(); ++k) {
            const int width = metrics.horizontalAdvance(words[k]);
            const QRect box(x, option.rect.top(), width, option.rect.height());
            if (!current)
                painter->fillRect(box, shared.value(k).toBool() ? QColor(Qt::green) : QColor(Qt::white));
            painter->setPen(current ? option.palette.highlightedText().color() : QColor(Qt::black));
            painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft, words[k]);
            // Words are laid out left to right, each followed by the width of one space.
            x += width + space;
        }
        painter->restore();
    }
};

// Main titles: the position plus 2, then the title; a done title on green.
class MainTitleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool current = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // Missing data converts to 0, so new items are not done.
        const bool done = index.data(kDoneRole).toInt() == 1;
        painter->save();
        if (done)
            painter->fillRect(option.rect, QColor(0x00, 0x80, 0x00));
        else
            painter->fillRect(option.rect, current ? option.palette.highlight() : option.palette.base());
        // A current done item gets white text on its green.
        painter->setPen(current ? (done ? QColor(Qt::white) : option.palette.highlightedText().color())
                                : QColor(Qt::black));
        const QRect r = option.rect;
        // The shown number is the list position plus 2, so the first item shows 2.
        painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::number(index.row() + 2));
        // The title starts 37 pixels in, leaving room for the number.
        painter->drawText(r.adjusted(37, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        painter->restore();
    }
};

}  // namespace

ManualMatchingWindow::ManualMatchingWindow(Sheets& model, const StringGrid& added, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), model_(model), added_(added)
{
    setObjectName(QStringLiteral("Form49"));
    setWindowTitle(QStringLiteral("Ручное сопоставление товаров"));
    closeOnEscape(this, "Esc");

    addedColumn_ = spin(this, "SpinEdit1", 1);
    // The header-row boxes allow 0; the column boxes do not.
    addedHeader_ = spin(this, "SpinEdit3", 0);
    mainColumn_ = spin(this, "SpinEdit2", 1);
    mainHeader_ = spin(this, "SpinEdit4", 0);
    auto* fillAdded = named(new QPushButton(QStringLiteral("Получить данные"), this), "Button1");
    auto* fillMain = named(new QPushButton(QStringLiteral("Получить данные"), this), "Button2");
    itemText_ = named(new QLabel(QStringLiteral("ItemText"), this), "Label6");
    // White background under the label that shows the current title or header.
    itemText_->setStyleSheet(QStringLiteral("background: white;"));
    addedList_ = named(new QListWidget(this), "ListBox1");
    addedList_->setItemDelegate(new CandidateDelegate(addedList_));
    mainList_ = named(new QListWidget(this), "ListBox2");
    mainList_->setItemDelegate(new MainTitleDelegate(mainList_));
    // The event filter on both lists is what lets Space reach eventFilter.
    for (QListWidget* list : {addedList_, mainList_}) {
        list->setUniformItemSizes(true);
        list->installEventFilter(this);
    }
    mapping_ = named(new QPlainTextEdit(this), "Memo1");
    mapping_->setMaximumHeight(80);
    addButton_ = named(new QPushButton(QStringLiteral("Добавить данные"), this), "Button3");
    auto* hint = new QLabel(
        QStringLiteral("Выберите соответствующие элементы в левом и правом списке и добавьте данные (хоткей - пробел)"),
        this);
    hint->setStyleSheet(QStringLiteral("color: grey;"));
    result_ = boldLabel(QStringLiteral("Результат"), QColor(0x00, 0x80, 0x00), this, "Label4");

    auto* left = new QVBoxLayout;
    auto* leftTop = new QHBoxLayout;
    leftTop->addWidget(boldLabel(QStringLiteral("Добавляемый файл"), QColor(0x00, 0x80, 0x00), this, "Label1"));
    leftTop->addWidget(addedColumn_);
    leftTop->addWidget(addedHeader_);
    leftTop->addWidget(fillAdded);
    leftTop->addStretch();
    left->addLayout(leftTop);
    left->addWidget(itemText_);
    left->addWidget(addedList_, 1);
    auto* right = new QVBoxLayout;
    auto* rightTop = new QHBoxLayout;
    rightTop->addWidget(boldLabel(QStringLiteral("Основной файл"), QColor(0x80, 0x00, 0x80), this, "Label2"));
    rightTop->addWidget(mainColumn_);
    rightTop->addWidget(mainHeader_);
    rightTop->addWidget(fillMain);
    rightTop->addStretch();
    right->addLayout(rightTop);
    right->addWidget(mainList_, 1);
    // The left half keeps half of the window's width.
    auto* halves = new QHBoxLayout;
    halves->addLayout(left, 1);
    halves->addLayout(right, 1);
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Соответствия столбцов (добавляемый-основной)"), this), 0, 0);
    bottom->addWidget(mapping_, 1, 0, 2, 1);
    bottom->addWidget(addButton_, 1, 1);
    bottom->addWidget(hint, 2, 1);
    bottom->addWidget(result_, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(halves, 1);
    layout->addLayout(bottom);
    resize(1000, 600);

    // Both fill buttons and the add button run through guarded.
    connect(fillAdded, &QPushButton::clicked, this, guarded(this, &ManualMatchingWindow::fillAddedTitles));
    connect(fillMain, &QPushButton::clicked, this, guarded(this, &ManualMatchingWindow::fillMainTitles));
    connect(addButton_, &QPushButton::clicked, this, guarded([this] { addData(); }));
    // A click on a main title ranks the left titles against it.
    onListClick(mainList_, [this] { rankFor(mainList_->currentRow()); });
    // A click on a left title keeps the result text but turns it grey.
    onListClick(addedList_, [this] { setResult(result_->text(), QColor(Qt::gray)); });
    // Changing a column box shows that column's row-1 cell: from the added table for the left box,
    // from the active sheet for the right box.
    connect(addedColumn_, &QSpinBox::valueChanged, this, [this] { showHeader(false); });
    connect(mainColumn_, &QSpinBox::valueChanged, this, [this] { showHeader(true); });
}

void ManualMatchingWindow::setMapping(const QString& lines)
{
    mapping_->setPlainText(lines);
}

void ManualMatchingWindow::setResult(const QString& text, const QColor& colour)
{
    result_->setText(text);
    result_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void ManualMatchingWindow::fillAddedTitles()
{
    addedList_->clear();
    // t_F49_List1Data keeps every title, empty ones included, and rankFor ranks that full list.
    // Only the non-empty titles are listed here, so list rows need not match indices in the array.
    t_F49_List1Data = matchingTitles(added_, addedColumn_->value(), addedHeader_->value(), true);
    for (const QString& title : t_F49_List1Data) {
        if (title.isEmpty())
            continue;
        auto* item = new QListWidgetItem(title);
        // kTitleRole keeps the bare title, so addData can read it back after rankFor replaces the
        // item text with r.line().
        item->setData(kTitleRole, title);
        addedList_->addItem(item);
    }
}

void ManualMatchingWindow::fillMainTitles()
{
    mainList_->clear();
    const StringGrid* grid = model_.GETActiveStringGrid();
    // main_ records the sheet and its rows, and addData copies into this sheet even if another
    // sheet becomes active later.
    main_ = grid ? ListRows(model_.GETActiveDataIndex(), *grid) : ListRows();
    // Without an active sheet the right list stays empty.
    if (grid)
        mainList_->addItems(matchingTitles(*grid, mainColumn_->value(), mainHeader_->value(), false));
    // One zero mark per main item. Refilling clears every done mark, since the new items carry no
    // kDoneRole.
    t_F49LB2ColorIndexes.assign(std::size_t(mainList_->count()), 0);
}

void ManualMatchingWindow::rankFor(int index)
{
    // The result is greyed even when the index is out of range.
    setResult(result_->text(), QColor(Qt::gray));
    if (index < 0 || index >= mainList_->count())
        return;
    mainList_->setCurrentRow(index);
    const QString mainTitle = mainList_->item(index)->text();
    itemText_->setText(mainTitle);
    // Painting is held off while the list is rebuilt item by item, then turned back on.
    addedList_->setUpdatesEnabled(false);
    addedList_->clear();
    // Items are added in the order rankTitles returns them.
    for (const RankedTitle& r : rankTitles(mainTitle, t_F49_List1Data)) {
        auto* item = new QListWidgetItem(r.line());
        item->setData(kTitleRole, r.title);
        item->setData(kCountRole, r.count);
        QStringList words;
        QVariantList shared;
        for (const TitleWordMark& w : r.words) {
            words << w.word;
            shared << w.shared;
        }
        item->setData(kWordsRole, words);
        item->setData(kSharedRole, shared);
        addedList_->addItem(item);
    }
    addedList_->setUpdatesEnabled(true);
}

std::optional<QList<int>> ManualMatchingWindow::addData()
{
    QListWidgetItem* addedItem = addedList_->currentItem();
    QListWidgetItem* mainItem = mainList_->currentItem();
    // Each list needs a current item that is also selected; an item can be current without being
    // selected.
    if (!addedItem || !mainItem || !addedItem->isSelected() || !mainItem->isSelected()) {
        host().message(QStringLiteral("Сначала выделите соответствующие элементы в первом и втором списке."));
        return std::nullopt;
    }
    // Not while another run holds the sheet.
    if (!progressRunMayStart())
        return std::nullopt;
    ManualCopySettings s;
    s.addedTitleColumn = addedColumn_->value();
    s.addedHeaderRows = addedHeader_->value();
    s.mainTitleColumn = mainColumn_->value();
    s.mainHeaderRows = mainHeader_->value();
    s.mapping = mapping_->toPlainText();
    // The main title comes from the item text, which MainTitleDelegate never changes. The added
    // title comes from kTitleRole, because the item text may be a ranked line.
    const QString mainTitle = mainItem->text();
    const QString addedTitle = addedItem->data(kTitleRole).toString();
    // The row is taken before the copy, for marking the title done afterwards.
    const int mainIndex = mainList_->row(mainItem);
    // The button stays disabled until the copy returns, so Space in the left list, which clicks
    // it, does nothing meanwhile.
    addButton_->setEnabled(false);
    host().pump();
    const std::optional<QList<int>> rows = copyMatchedRowIntoSheet(model_, main_, added_, s, mainTitle, addedTitle);
    addButton_->setEnabled(true);
    // When the copy does not run, the result label is left unchanged.
    if (!rows)
        return std::nullopt;
    // The title is marked done only when rows were copied and the index lies within the marks. An
    // empty list of rows still updates the result text.
    if (!rows->isEmpty() && mainIndex < int(t_F49LB2ColorIndexes.size())) {
        t_F49LB2ColorIndexes[std::size_t(mainIndex)] = 1;
        mainList_->item(mainIndex)->setData(kDoneRole, 1);
    }
    // The result text is set from the copied rows, in green.
    setResult(manualCopyResultText(*rows), QColor(0x00, 0x80, 0x00));
    return rows;
}

void ManualMatchingWindow::showHeader(bool main)
{
    // The main side reads the sheet that is active now, not main_; the added side reads added_.
    const StringGrid* grid = main ? model_.GETActiveStringGrid() : &added_;
    const int col = main ? mainColumn_->value() : addedColumn_->value();
    // The column must lie inside the grid, and the cell is taken from row 1.
    if (grid && col < grid->colCount())
        itemText_->setText(grid->cell(col, 1));
}

bool ManualMatchingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (watched == addedList_) {
            // Clicking the button goes through its guarded handler, just as a mouse press would.
            addButton_->click();
            return true;
        }
        if (watched == mainList_) {
            const int i = mainList_->currentRow();
            if (i >= 0 && i < int(t_F49LB2ColorIndexes.size())) {
                int& mark = t_F49LB2ColorIndexes[std::size_t(i)];
                // Flips the mark between 0 and 1, so Space also clears a done mark set by addData.
                mark = mark ? 0 : 1;
                mainList_->item(i)->setData(kDoneRole, mark);
            }
            // Space is consumed even when no row is current.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
