/*
 * Form63 shows the page's characteristics (ListBox1) beside the table characteristics of the
 * helper's current row (ListBox2). Two editors hold the synonym rules and the ignored words,
 * stored through bindScintilla under F63 keys. The window keeps no row of its own:
 * CharacteristicsHelper supplies the grid, the row and the first column, while callbacks set by
 * setPageSource and setPageCheck supply the page's HTML, its address and whether it may be read.
 * MakeF63AUTO reads and matches into autoFill_, showLists mirrors autoFill_'s data into both
 * lists, fill writes the row and emits filled, and linkSelected rewrites the rules and redraws.
 */
#include "web/ui/characteristics_autofill_window.h"

#include "storage/ui/settings_bindings.h"
#include "web/characteristics_helper.h"
#include "web/ui/product_list_delegate.h"
#include "workbook/command_guard.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/own_child.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace korvel {

namespace {

// The item's position, counted from 1, which the delegate draws in gray before the name.
constexpr int kNumberRole = Qt::UserRole + 1;
const QColor kLinked(0xC0, 0xDC, 0xC0);

void addNumberedItem(QListWidget* list, const QString& name, bool linked)
{
    auto* item = new QListWidgetItem(name, list);
    // The item is already in the list when count() is read, so the first item gets 1.
    item->setData(kNumberRole, list->count());
    if (linked)
        item->setBackground(kLinked);
}

}  // namespace

CharacteristicsAutoFillWindow::CharacteristicsAutoFillWindow(Sheets& model, CharacteristicsHelper& helper,
                                                             QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), helper_(helper)
{
    // Object names are how closeOnEscape and ownChild find this window's children.
    setObjectName(QStringLiteral("Form63"));
    setWindowTitle(QStringLiteral("Настройка функции автозаполнения характеристик"));
    closeOnEscape(this, "Action1");

    auto* tools = new QHBoxLayout;
    // Name, hint and slot of each tool button. The null slot of ToolButton1 makes it run
    // MakeF63AUTO(true), which reads all of the row's characteristics.
    const std::tuple<const char*, const char*, void (CharacteristicsAutoFillWindow::*)()> buttons[] = {
        {"ToolButton1", "Сопоставить все характеристики строки", nullptr},
        {"ToolButton2", "Заполнить", &CharacteristicsAutoFillWindow::fill},
        {"ToolButton3", "Связать выделенные", &CharacteristicsAutoFillWindow::linkSelected},
    };
    for (const auto& [name, hint, slot] : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QString::fromUtf8(hint));
        button->setToolTip(QString::fromUtf8(hint));
        button->setAutoRaise(true);
        tools->addWidget(button);
        if (slot)
            connect(button, &QToolButton::clicked, this, guarded(this, slot));
        else
            connect(button, &QToolButton::clicked, this, guarded([this] { MakeF63AUTO(true); }));
    }
    // The fill runs from the helper's button; the window keeps it for the helper only.
    ownChild<QToolButton>(*this, QStringLiteral("ToolButton2"))->setVisible(false);

    // ListBox2 holds the table names and stands under Edit1 in the left column; ListBox1 holds the
    // page names and stands under Edit2 in the right column.
    listBox2_ = makeList("ListBox2");
    listBox1_ = makeList("ListBox1");
    auto* edit1 = new QLineEdit(this);
    edit1->setObjectName(QStringLiteral("Edit1"));
    auto* edit2 = new QLineEdit(this);
    edit2->setObjectName(QStringLiteral("Edit2"));
    auto* status = new QStatusBar(this);
    // Typing in Edit1 searches ListBox2, and typing in Edit2 searches ListBox1; both searches get
    // the hidden status bar.
    connect(edit1, &QLineEdit::textEdited, this,
            [this, status](const QString& text) { SearchToLB2(text, listBox2_, status, 0); });
    connect(edit2, &QLineEdit::textEdited, this,
            [this, status](const QString& text) { SearchToLB2(text, listBox1_, status, 0); });
    status->hide();

    synEdit1_ = new QsciScintilla(this);
    synEdit1_->setObjectName(QStringLiteral("SynEdit1"));
    // The rule editors start with the default rules; the bindings at the end of the constructor
    // tie them to their stored settings.
    setupHtmlEditor(synEdit1_, 2);
    synEdit1_->setText(defaultCharNamesReplaceRules());
    synEdit2_ = new QsciScintilla(this);
    synEdit2_->setObjectName(QStringLiteral("SynEdit2"));
    setupHtmlEditor(synEdit2_, 2);
    synEdit2_->setText(defaultCharNamesIgnoredWords());

    auto* lists = new QGridLayout;
    lists->addWidget(edit1, 0, 0);
    lists->addWidget(edit2, 0, 1);
    lists->addWidget(listBox2_, 1, 0);
    lists->addWidget(listBox1_, 1, 1);
    auto* rules = new QSplitter(Qt::Vertical, this);
    rules->addWidget(synEdit1_);
    rules->addWidget(synEdit2_);
    auto* body = new QHBoxLayout;
    body->addLayout(lists, 2);
    body->addWidget(rules, 1);
    auto* layout = new QVBoxLayout(this);
    tools->addStretch();
    layout->addLayout(tools);
    layout->addLayout(body, 1);
    resize(746, 434);

    bindScintilla(QStringLiteral("F63_SYNEDIT1"), synEdit1_);
    bindScintilla(QStringLiteral("F63_SYNEDIT2"), synEdit2_);
}

QListWidget* CharacteristicsAutoFillWindow::makeList(const char* name)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Two drawn columns: the kNumberRole number in gray and the item text in black.
    list->setItemDelegate(
        new ProductListDelegate({{2, QColor(Qt::gray), kNumberRole}, {37, QColor(Qt::black), Qt::DisplayRole}}, list));
    return list;
}

void CharacteristicsAutoFillWindow::setPageSource(std::function<QString()> html, std::function<QString()> address)
{
    pageHtml_ = std::move(html);
    pageAddress_ = std::move(address);
}

void CharacteristicsAutoFillWindow::setPageCheck(std::function<bool(int sheet, int row)> check)
{
    pageCheck_ = std::move(check);
}

bool CharacteristicsAutoFillWindow::hasPageCharacteristics() const
{
    return listBox1_->count() > 0;
}

void CharacteristicsAutoFillWindow::MakeF63AUTO(bool LoadAllChars)
{
    // Clearing comes first, so every early return below leaves both lists empty and
    // hasPageCharacteristics false. The helper window's autoFill relies on that to skip its fill.
    autoFill_.clearLists();
    autoFill_.t_F63CharsData.clear();
    showLists();
    // Data rows start at grid row 2 (ListBox2 item i of the helper window is row i + 2). A changed
    // row set also stops the reading.
    if (!helper_.grid() || helper_.t_F58CurrentRow <= 1 || !helper_.CheckIsCurrentF58SGOpen()
        || helper_.rowsChanged())
        return;
    const HelperPlace place = helper_.place();
    // Only a loaded page of the open row gives its characteristics.
    const auto pageServes = [this, &place] { return !pageCheck_ || pageCheck_(place.sheet, place.row); };
    if (!pageServes())
        return;
    // Fetching the page may run the event loop, hence the second check of place and page below.
    const QString address = pageAddress_ ? pageAddress_() : QString();
    const QString html = pageHtml_ ? pageHtml_() : QString();
    // The page is awaited while events run: the user may have opened another row, closed or
    // sorted the sheet, or loaded another page meanwhile, and this page belongs to the row it was
    // asked for.
    if (!helper_.stillAt(place) || !pageServes())
        return;
    autoFill_.LoadWebPageChars(address, html);
    const StringGrid& SG = *helper_.grid();
    // LoadAllChars picks every characteristic of the row; otherwise only the row's empty ones are
    // listed.
    if (LoadAllChars)
        autoFill_.LoadSGCharsList(SG, helper_.t_F58CurrentRow, helper_.firstColumn);
    else
        autoFill_.LoadSGRowEmptyCharsList(SG, helper_.t_F58CurrentRow, helper_.firstColumn);
    // Matching uses the editors' current text, so edits to the rules apply at once, before they
    // are stored.
    autoFill_.matchCharacteristics(synEdit1_->text(), synEdit2_->text());
    showLists();
}

void CharacteristicsAutoFillWindow::showLists()
{
    listBox1_->clear();
    for (int i = 0; i < autoFill_.t_F63CharsData.size(); ++i)
        addNumberedItem(listBox1_, autoFill_.t_F63CharsData[i].name,
                        i < autoFill_.t_F63LB1Data.size() && autoFill_.t_F63LB1Data[i]);
    listBox2_->clear();
    for (const TableCharacteristic& table : autoFill_.t_F63LB2Data)
        addNumberedItem(listBox2_, table.name, table.linked);
}

void CharacteristicsAutoFillWindow::fill()
{
    // Nothing is written when the sheet may not be changed or the helper has no open data row.
    if (!helper_.grid() || helper_.t_F58CurrentRow <= 1 || !helper_.CheckIsCurrentF58SGOpen()
        || !model_.mayChange(helper_.sheetIndex()))
        return;
    const int row = helper_.t_F58CurrentRow;
    // Each cell the fill writes is coloured in the model, by its column and row.
    const QString report = autoFill_.fill(*helper_.grid(), row, [this](int column, int writtenRow) {
        model_.ColorizeSGCells(writtenRow, column, 3, true);
    });
    // The helper window shows this report and reloads the row.
    emit filled(report);
}

void CharacteristicsAutoFillWindow::linkSelected()
{
    // The focused rows of both lists are linked, not the whole selections.
    const int page = listBox1_->currentRow();
    const int table = listBox2_->currentRow();
    const QString rules = autoFill_.linkCharacteristics(page, table, synEdit1_->text());
    // An empty result means nothing was linked, and the rules and lists stay as they are.
    if (rules.isEmpty())
        return;
    synEdit1_->setText(rules);
    showLists();
}

}  // namespace korvel
