/*
 * Form58, "Props Afterburner", works on one row of the active sheet through CharacteristicsHelper
 * (helper_), which it shares with the Form63 window it owns. ListBox2 lists the key column values
 * of the rows, item i being grid row i + 2, with counts and visited or pasted colours from
 * t_F58LB2VisualData. ListBox1 lists the current row's characteristics. Picking a characteristic
 * searches the browser page for it (WBSearch, then findInPageRequested). writePageValue writes a
 * value from the memo or the page into the row and moves on to the next characteristic. The window
 * reaches the browser and the main grid only through signals and pageText_. Showing and closing it
 * switch t_UseEmptyPropsAfterBurner in the main grid state.
 */
#include "web/ui/characteristics_helper_window.h"

#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "web/ui/characteristics_autofill_window.h"
#include "web/ui/product_list_delegate.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/list_click.h"
#include "workbook/maker_site.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// kNumberRole holds the grid row number of a ListBox2 item, and kCountRole holds its count, drawn
// in maroon.
constexpr int kNumberRole = Qt::UserRole + 1;
constexpr int kCountRole = Qt::UserRole + 2;
const QColor kVisited(0xA6, 0xCA, 0xF0);
const QColor kPasted(0xC0, 0xDC, 0xC0);
const QColor kMaroon(0x80, 0, 0);

}  // namespace

CharacteristicsHelperWindow::CharacteristicsHelperWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      model_(model),
      helper_(model),
      form63_(new CharacteristicsAutoFillWindow(model, helper_, this))
{
    setObjectName(QStringLiteral("Form58"));
    setWindowTitle(QStringLiteral("Props Afterburner"));
    keepOwnWidth(this);  // beside the preview at its own width, a little narrow for its whole caption

    listBox2_ = new QListWidget(this);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    // The count and text columns scale from 96 DPI: at 144 DPI they start at int(27 * 1.5) = 40
    // and 75.
    const double scale = logicalDpiX() / 96.0;
    listBox2_->setItemDelegate(new ProductListDelegate({{2, QColor(Qt::gray), kNumberRole},
                                                        {int(27 * scale), kMaroon, kCountRole},
                                                        {int(50 * scale), QColor(Qt::black), Qt::DisplayRole}},
                                                       listBox2_));
    // The filters route ListBox2's copy and paste keys, and right clicks in ListBox1, to
    // eventFilter.
    listBox2_->installEventFilter(this);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    // The context menu is suppressed, because a right click on ListBox1 scrolls the grid to that
    // characteristic's column.
    listBox1_->setContextMenuPolicy(Qt::PreventContextMenu);
    listBox1_->viewport()->installEventFilter(this);
    label1_ = new QLabel(QStringLiteral("Key: N/A"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    spinEdit1_ = new QSpinBox(this);
    spinEdit1_->setObjectName(QStringLiteral("SpinEdit1"));
    spinEdit1_->setRange(1, 777777777);
    spinEdit1_->setValue(10);
    spinEdit1_->setToolTip(QStringLiteral("Номер столбца, с которого получать незаполненные характеристики"));
    // helper_.firstColumn follows the spin box from the start, not only after the first change.
    helper_.firstColumn = spinEdit1_->value();
    connect(spinEdit1_, &QSpinBox::valueChanged, this, [this](int value) { helper_.firstColumn = value; });

    auto* tools = new QHBoxLayout;
    tools->setSpacing(0);
    // Name, hint and caption of each button; addTool connects each one by its name.
    const std::tuple<const char*, const char*, const char*> buttons[] = {
        {"ToolButton8", "Открыть справку по инструменту", "?"},
        {"ToolButton5", "Поместить в ячейку введенный ниже текст", "T"},
        {"ToolButton7",
         "Поместить в ячейку выделенный в браузере текст (выделите в браузере текст и нажмите Ctrl+правый клик)", "S"},
        {"ToolButton3", "Установить выбранный в таблице столбец, как ключевой", "K"},
        {"ToolButton2", "Обновить список значений ключевого столбца", "R"},
        {"ToolButton9", "Автоматическое заполнение характеристик (правый клик по кнопке для настройки)", "A"},
        {"ToolButton1", "Отменить вставку значения характеристики", "U"},
    };
    for (const auto& [name, hint, text] : buttons)
        tools->addWidget(addTool(name, QString::fromUtf8(hint), QString::fromUtf8(text)));
    tools->addStretch();
    // Undo stays off until a value is written; toolButton1_ exists only because addTool set it in
    // the loop above.
    toolButton1_->setEnabled(false);

    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(label1_, 1);
    keyRow->addWidget(spinEdit1_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(listBox2_, 2);
    layout->addLayout(keyRow);
    layout->addWidget(edit1_);
    layout->addWidget(listBox1_, 2);
    layout->addWidget(memo1_, 1);
    resize(234, 420);
    buildActions();

    connect(edit1_, &QLineEdit::textEdited, this, &CharacteristicsHelperWindow::findInPageRequested);
    // A click and a double click on a characteristic both search the page for it.
    onListClick(listBox1_, [this] { searchSelectedCharacteristic(); });
    connect(listBox1_, &QListWidget::itemDoubleClicked, this,
            &CharacteristicsHelperWindow::searchSelectedCharacteristic);
    // A click on a row copies its key text into the memo.
    onListClick(listBox2_, [this] { memo1_->setPlainText(listBox2_->currentItem()->text()); });
    connect(listBox2_, &QListWidget::itemDoubleClicked, this, &CharacteristicsHelperWindow::openListedRow);
    connect(form63_, &CharacteristicsAutoFillWindow::filled, this, [this](const QString& report) {
        memo1_->setPlainText(report);
        if (StringGrid* SG = helper_.grid())
            LoadRowToF58(*SG, helper_.t_F58CurrentRow, helper_.t_F58KeyColumn, false, false, true);
    });
}

QToolButton* CharacteristicsHelperWindow::addTool(const char* name, const QString& hint, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(text);
    button->setAutoRaise(true);
    // Buttons are dispatched by object name. A name not matched below gets no slot.
    const QLatin1String id(name);
    if (id == QLatin1String("ToolButton8"))
        connect(button, &QToolButton::clicked, this, &sayNoHelpPages);
    else if (id == QLatin1String("ToolButton5"))
        connect(button, &QToolButton::clicked, this, guarded([this] { writePageValue(memo1_->toPlainText()); }));
    else if (id == QLatin1String("ToolButton7"))
        connect(button, &QToolButton::clicked, this, guarded([this] {
            if (helper_.CheckIsCurrentF58SGOpen() && isVisible())
                emit selectedTextRequested();
        }));
    else if (id == QLatin1String("ToolButton3"))
        connect(button, &QToolButton::clicked, this, guarded(this, &CharacteristicsHelperWindow::setKeyColumn));
    else if (id == QLatin1String("ToolButton2"))
        connect(button, &QToolButton::clicked, this, guarded(this, &CharacteristicsHelperWindow::recount));
    else if (id == QLatin1String("ToolButton9")) {
        // Button 9 is also watched by eventFilter, where a right click opens the auto-fill
        // settings instead.
        toolButton9_ = button;
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, guarded(this, &CharacteristicsHelperWindow::autoFill));
    } else if (id == QLatin1String("ToolButton1")) {
        toolButton1_ = button;
        connect(button, &QToolButton::clicked, this, guarded(this, &CharacteristicsHelperWindow::undoPaste));
    }
    return button;
}

void CharacteristicsHelperWindow::buildActions()
{
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("Action1"));
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &QWidget::close);
    auto* element = new QAction(this);
    element->setObjectName(QStringLiteral("Action2"));
    // Action2 has no shortcut; it only asks for the text of a page element.
    connect(element, &QAction::triggered, this, &CharacteristicsHelperWindow::elementTextRequested);
    auto* f7 = new QAction(this);
    f7->setObjectName(QStringLiteral("Action3"));
    f7->setShortcut(Qt::Key_F7);
    connect(f7, &QAction::triggered, this, guarded([this] { SelectMostPreferedRow(true); }));
    addActions({close, element, f7});
}

void CharacteristicsHelperWindow::showBesidePreview(const QWidget& preview)
{
    // Directly left of the preview's frame, with its top and height.
    placeFrameBy(this, [this, preview = QPointer<const QWidget>(&preview)] {
        QRect frame = expectedFrame(this);
        if (preview) {
            const QRect beside = preview->frameGeometry();
            // With the preview's left edge at 500 and its top at 100, this window's right edge
            // goes to 499, with its top at 100.
            frame.moveTopRight(QPoint(beside.left() - 1, beside.top()));
            frame.setHeight(beside.height());
        }
        return frame;
    });
    bringForward(this);
}

bool CharacteristicsHelperWindow::acceptsPageValues() const
{
    // Page values are accepted only while the sheet is open, this window is visible and the row
    // has characteristics.
    return helper_.CheckIsCurrentF58SGOpen(true) && isVisible() && listBox1_->count() > 0;
}

void CharacteristicsHelperWindow::setPageTextSource(std::function<QString()> text)
{
    pageText_ = std::move(text);
}

void CharacteristicsHelperWindow::showEvent(QShowEvent* event)
{
    mainGridState().t_UseEmptyPropsAfterBurner = true;
    QWidget::showEvent(event);
}

void CharacteristicsHelperWindow::closeEvent(QCloseEvent* event)
{
    mainGridState().t_UseEmptyPropsAfterBurner = false;
    // Closing also ends any find the window started in the page.
    emit stopFindingRequested();
    QWidget::closeEvent(event);
}

bool CharacteristicsHelperWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toolButton9_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        autoFillSettings();
        // The release is consumed, so the right click only opens the settings.
        return true;
    }
    if (watched == listBox1_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // indexAt gives row -1 below the last item; then the current row is used.
        const int under = listBox1_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        if (under >= 0)
            listBox1_->setCurrentRow(under);
        showCharacteristicColumn(listBox1_->currentRow());
        return true;
    }
    // Copy and Paste on ListBox2 copy or paste a whole row's data, not list items.
    if (watched == listBox2_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            copyRow();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            pasteRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CharacteristicsHelperWindow::showRowList()
{
    listBox2_->clear();
    for (int i = 0; i < helper_.rowKeys.size(); ++i) {
        auto* item = new QListWidgetItem(helper_.rowKeys[i], listBox2_);
        // Item i stands for grid row i + 2, the number shown in gray.
        item->setData(kNumberRole, i + 2);
    }
    repaintRowList();
}

void CharacteristicsHelperWindow::repaintRowList()
{
    for (int i = 0; i < listBox2_->count(); ++i) {
        QListWidgetItem* item = listBox2_->item(i);
        const HelperRowInfo info =
            i < helper_.t_F58LB2VisualData.size() ? helper_.t_F58LB2VisualData[i] : HelperRowInfo{};
        item->setData(kCountRole, info.count);
        if (info.state == HelperRowInfo::Visited)
            item->setBackground(kVisited);
        else if (info.state == HelperRowInfo::Pasted)
            item->setBackground(kPasted);
        else
            item->setBackground(QBrush());
    }
}

void CharacteristicsHelperWindow::showCharacteristics(int selected)
{
    listBox1_->clear();
    listBox1_->addItems(helper_.characteristics);
    // An out-of-range selection, such as 0 on an empty list, selects nothing.
    if (selected >= 0 && selected < listBox1_->count())
        listBox1_->setCurrentRow(selected);
}

void CharacteristicsHelperWindow::LoadRowToF58(StringGrid& SG, int RowIndex, int KeyColumnIndex,
                                               bool MakeSelectCurrentItem, bool MustObtainFullData,
                                               bool OnlyUpdateLB2ViewInfo)
{
    // A grid that is not the helper's is not loaded; only the open-sheet check runs.
    if (&SG != helper_.grid()) {
        helper_.CheckIsCurrentF58SGOpen();
        return;
    }
    // The keys are kept so that the row list is rebuilt only when they changed, which keeps its
    // scroll position.
    const QStringList keysBefore = helper_.rowKeys;
    if (!helper_.LoadRowToF58(RowIndex, KeyColumnIndex, MustObtainFullData, OnlyUpdateLB2ViewInfo))
        return;
    // The caption and the current cell are set only for a cell that exists.
    if (KeyColumnIndex >= 0 && KeyColumnIndex < SG.colCount() && RowIndex >= 0 && RowIndex < SG.rowCount()) {
        emit previewCaptionRequested(SG.cell(KeyColumnIndex, RowIndex));
        SG.setCurrentCell(KeyColumnIndex, RowIndex);
    }
    MainGridState& state = mainGridState();
    state.t_ActiveRow = RowIndex;
    state.t_ActiveColumn = KeyColumnIndex;
    LoadeditCelltext2();
    emit gridRepaintRequested();
    label1_->setText(QStringLiteral("Key: ") + QString::number(KeyColumnIndex));
    // A loaded row starts without an undoable paste, and with its first characteristic selected.
    toolButton1_->setEnabled(false);
    showCharacteristics(0);
    if (helper_.rowKeys != keysBefore || listBox2_->count() != helper_.rowKeys.size())
        showRowList();
    // Row 2 is item 0; rows 0 and 1 select nothing.
    const int item = RowIndex - 2;
    if (MakeSelectCurrentItem && item >= 0 && item < listBox2_->count()) {
        listBox2_->clearSelection();
        listBox2_->setCurrentRow(item);
        listBox2_->scrollToItem(listBox2_->item(item), QAbstractItemView::PositionAtTop);
    }
    repaintRowList();
}

void CharacteristicsHelperWindow::setKeyColumn()
{
    listBox2_->clear();
    // The active sheet's current cell sets both the key column and the row, with
    // MustObtainFullData set.
    if (StringGrid* SG = helper_.takeActiveSheet())
        LoadRowToF58(*SG, SG->row(), SG->col(), false, true, false);
}

void CharacteristicsHelperWindow::recount()
{
    // A negative key column means none has been set yet.
    if (helper_.t_F58KeyColumn < 0) {
        host().message(QStringLiteral("Сначала задайте ключевой столбец."));
        return;
    }
    if (StringGrid* SG = helper_.grid())
        LoadRowToF58(*SG, helper_.t_F58CurrentRow, helper_.t_F58KeyColumn, false, false, true);
    else
        helper_.CheckIsCurrentF58SGOpen();
}

void CharacteristicsHelperWindow::openListedRow()
{
    if (helper_.t_F58KeyColumn < 0) {
        host().message(QStringLiteral("Сначала задайте ключевой столбец."));
        return;
    }
    const int item = listBox2_->currentRow();
    if (!helper_.CheckIsCurrentF58SGOpen() || item < 0)
        return;
    StringGrid& SG = *helper_.grid();
    // Items map back to grid rows by adding 2.
    const int row = item + 2;
    emit gridScrollRequested(row, helper_.t_F58KeyColumn);
    // The preview loads the key cell and reopens the row here; without it the helper opens the row.
    const MainGridHooks& hooks = mainGridHooks();
    // When the preview is visible it loads the key cell, which reopens the row here; otherwise the
    // row is loaded directly.
    if (hooks.PerformF30ItemLoad && hooks.isF30Visible && hooks.isF30Visible())
        hooks.PerformF30ItemLoad(SG, row, helper_.t_F58KeyColumn, true, false, false, false);
    else
        LoadRowToF58(SG, row, helper_.t_F58KeyColumn, false, false, false);
}

void CharacteristicsHelperWindow::SelectMostPreferedRow(bool)
{
    // Searches from the current item; an index outside the list changes nothing.
    const int item = helper_.mostPreferedRowItem(listBox2_->currentRow());
    if (item < 0 || item >= listBox2_->count())
        return;
    listBox2_->clearSelection();
    listBox2_->setCurrentRow(item);
    listBox2_->scrollToItem(listBox2_->item(item), QAbstractItemView::PositionAtTop);
    openListedRow();
}

void CharacteristicsHelperWindow::startFind(const QString& text)
{
    edit1_->setText(text);
    emit findInPageRequested(text);
}

void CharacteristicsHelperWindow::WBSearch(const QString& Str, bool ClearPreVertLine)
{
    const HelperPlace place = helper_.place();
    // Place and entry are read before the page text is fetched, because fetching may run the event
    // loop.
    const int entry = listBox1_->currentRow();
    const QString page = pageText_ ? pageText_() : QString();
    // The page text is awaited while events run: a search for a row or an entry the user has left
    // meanwhile is dropped, the one the user moved to has its own.
    if (!helper_.isAt(place) || listBox1_->currentRow() != entry)
        return;
    const PageSearch search = helper_.WBSearch(Str, ClearPreVertLine, entry, page);
    if (!search.memo.isEmpty())
        memo1_->setPlainText(search.memo);
    if (!search.find.isEmpty())
        startFind(search.find);
}

void CharacteristicsHelperWindow::searchSelectedCharacteristic()
{
    QListWidgetItem* item = listBox1_->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // Entries read "column|name": "7|Color" searches for "Color", and showCharacteristicColumn
    // reads 7 from the same entry.
    const qsizetype bar = text.indexOf(u'|');
    WBSearch(ClearStringTails(bar < 0 ? text : text.mid(bar + 1)), false);
}

void CharacteristicsHelperWindow::writePageValue(const QString& payload)
{
    // The helper writes only while the user sees it.
    if (!isVisible())
        return;
    // The row is read before the write, and the written cell is reported for this row.
    const int row = helper_.t_F58CurrentRow;
    const PageValueWrite write = helper_.writePageValue(payload, listBox1_->currentRow());
    // Column 0 means nothing was written, so undo and the lists stay as they were.
    if (write.column == 0)
        return;
    toolButton1_->setEnabled(true);
    emit characteristicWritten(write.column, row);
    memo1_->setPlainText(write.memo);
    repaintRowList();
    showCharacteristics(write.nextSelection);
    if (write.nextSelection >= 0)
        WBSearch(helper_.characteristics[write.nextSelection], true);
}

void CharacteristicsHelperWindow::undoPaste()
{
    if (!helper_.grid())
        return;
    // Undo is disabled first; helper_ keeps only the last paste, so a second undo has nothing to
    // restore.
    toolButton1_->setEnabled(false);
    const int restored = helper_.undoLastPaste();
    if (restored < 0)
        return;
    showCharacteristics(restored);
    repaintRowList();
    emit gridRepaintRequested();
}

void CharacteristicsHelperWindow::autoFill()
{
    // Returns here when the sheet is not open or may not be changed.
    if (!helper_.CheckIsCurrentF58SGOpen() || !model_.mayChange(helper_.sheetIndex()))
        return;
    form63_->MakeF63AUTO(false);
    // The undo copy is taken after the page came: edits made while it was awaited stay undoable
    // on their own.
    const int index = helper_.sheetIndex();
    // The checks run again because reading the page may have run events. An empty page list, left
    // by an aborted MakeF63AUTO, stops the fill.
    if (!form63_->hasPageCharacteristics() || !helper_.CheckIsCurrentF58SGOpen() || !model_.mayChange(index))
        return;
    // The snapshot taken before the fill is what makes the fill undoable.
    model_.MakeSGSnapShot(*helper_.grid(), model_.twin(index), index);
    form63_->fill();
}

void CharacteristicsHelperWindow::autoFillSettings()
{
    // Centering happens only while Form63 is hidden, so a position the user chose stays.
    if (!form63_->isVisible() && parentWidget()) {
        QRect frame = form63_->frameGeometry();
        frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        form63_->move(frame.topLeft());
    }
    bringForward(form63_);
    form63_->MakeF63AUTO(true);
}

void CharacteristicsHelperWindow::copyRow()
{
    const int item = listBox2_->currentRow();
    if (item < 0)
        return;
    // An empty text means the row had nothing to copy.
    const QString text = helper_.copyRow(item);
    if (text.isEmpty()) {
        memo1_->setPlainText(QStringLiteral("Ничего не скопировано!!!"));
        return;
    }
    memo1_->setPlainText(text);
    memo1_->selectAll();
    // The copied text also stays selected in the memo.
    host().setClipboardText(text);
}

void CharacteristicsHelperWindow::pasteRow()
{
    const int item = listBox2_->currentRow();
    if (item < 0)
        return;
    const QString text = host().clipboardText();
    if (text.isEmpty()) {
        memo1_->setPlainText(QStringLiteral("Буфер обмена системы пустой."));
        return;
    }
    // Nothing written (another sheet is active, or the row's cells are filled) is no success.
    if (helper_.pasteRow(item, text) == 0) {
        memo1_->setPlainText(QStringLiteral("Ничего не вставлено!!!"));
        return;
    }
    // The message names the grid row, which is the item + 2.
    memo1_->setPlainText(QStringLiteral("Данные вставлены в строку ") + QString::number(item + 2));
    emit gridRepaintRequested();
}

void CharacteristicsHelperWindow::showCharacteristicColumn(int item)
{
    if (item < 0 || item >= listBox1_->count() || !helper_.CheckIsCurrentF58SGOpen())
        return;
    const QString text = listBox1_->item(item)->text();
    bool ok = false;
    // "7|Color" gives column 7; text that does not read as an integer scrolls nowhere.
    const int column = ClearStringTails(text.left(text.indexOf(u'|'))).toInt(&ok);
    if (ok)
        emit gridScrollRequested(helper_.t_F58CurrentRow, column);
}

}  // namespace korvel
