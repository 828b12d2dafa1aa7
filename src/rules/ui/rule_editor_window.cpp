/*
 * Builds and runs the rule-list editor. The constructor assembles the left command column, the top
 * bar, and a vertical splitter with the rules stack above the bottom area (test source, narrow
 * tool bar, and result or JSON tree), then adds the window actions, event filters and context
 * menus. Buttons, menus and keys reach runCommand or the test methods through guarded handlers,
 * and a test passes the source text and the rules text to extendedreplace and shows the output in
 * the result pane. t_Memo1HasChanges is set by user edits of the rules and cleared by SaveRData,
 * showEvent and openForSet; SaveRData writes the rules to set t_F16_ReplaceCodeSource of the
 * search-replace window. The step log and the tree each take over a page of a stacked widget, and
 * stepLogShown and treeShown read which page is current.
 */
#include "rules/ui/rule_editor_window.h"

#include "rules/crlf_positions.h"
#include "workbook/maker_site.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_step_log.h"
#include "rules/ui/rule_text_pane.h"
#include "rules/ui/search_replace_window.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// «Нет» drops the edits, so «Да» is the default button of this question.
const QString kApplyQuestion = QStringLiteral("Применить внесенные изменения?");
// Tooltip of both search boxes; Enter is served by their returnPressed connections and Ctrl+F by
// handleFindKey.
const QString kSearchHint = QStringLiteral("enter - искать\r\nctrl+f - искать далее");

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression, as the constructor's member initialisers do.
template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A tool bar makes its own button for each added action; this fetches that button and gives it the
// action's object name, so findChild by that name (as in ReBuildToolButtonCaptions) finds it.
// Returns null when the bar shows no tool button for the action.
QToolButton* toolButton(QToolBar* bar, QAction* action)
{
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (button)
        button->setObjectName(action->objectName());
    return button;
}

// True when the key is one of `keys` and the modifiers equal `modifiers` exactly: Ctrl+Shift+F
// fails a check for Ctrl alone, while F3 pressed on its own passes a check with no modifiers.
bool isKey(const QKeyEvent* key, Qt::KeyboardModifiers modifiers, std::initializer_list<int> keys)
{
    // The keypad flag is masked off, so a key on the numeric pad compares the same as its twin on
    // the main keyboard.
    const Qt::KeyboardModifiers m = key->modifiers() & ~Qt::KeypadModifier;
    if (m != modifiers)
        return false;
    for (int k : keys)
        if (key->key() == k)
            return true;
    return false;
}

}  // namespace

RuleEditorWindow::RuleEditorWindow(SearchReplaceWindow* searchReplace, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow),
      searchReplace_(searchReplace),
      memo_(named(new RuleTextPane(false), QStringLiteral("Memo1"))),
      source_(named(new RuleTextPane(true), QStringLiteral("SynEdit1"))),
      result_(named(new RuleTextPane(true), QStringLiteral("SynEdit2")))
{
    setObjectName(QStringLiteral("Form16"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(
        QStringLiteral("что заменить|на что заменить (каждое правило поиск-замены прописывается на новой строке)"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(1041, 659);

    // Page 0 of the rules stack is the rules pane and page 1 the step log; stepLogShown tests
    // which one is current, and runStepLog and ExitExtendedReplaceLoggingMode switch between them.
    rulesStack_ = named(new QStackedWidget, QStringLiteral("RulesArea"));
    rulesStack_->addWidget(memo_);
    rulesStack_->addWidget(buildStepLogView());

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildTopBar());
    auto* splitter = named(new QSplitter(Qt::Vertical), QStringLiteral("Splitter1"));
    splitter->setOpaqueResize(true);
    splitter->addWidget(rulesStack_);
    splitter->addWidget(buildBottomArea());
    // Only the upper part (rules or step log) grows with the window; the bottom area keeps its
    // height, starting from a 300 to 321 pixel split.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({300, 321});
    rightLayout->addWidget(splitter, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildLeftColumn());
    layout->addWidget(right, 1);

    buildActions();

    // The filters let eventFilter see the panes' and boxes' keys before the controls act on them.
    // edit1_ and edit2_ exist by now because buildBottomArea ran above; installing earlier would
    // dereference null.
    memo_->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(source_), static_cast<QWidget*>(result_),
                       static_cast<QWidget*>(edit1_), static_cast<QWidget*>(edit2_)})
        w->installEventFilter(this);
    // Rule edits set the dirty flag and may start an automatic test; source edits only test. The
    // result pane has no such connection.
    connect(memo_, &RuleTextPane::userEdited, this, [this] { rulesEdited(); });
    connect(source_, &RuleTextPane::userEdited, this, [this] { sourceEdited(); });

    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The rules pane's menu comes from the "PopupMenu1" command list; the source and result panes
    // each get the clipboard menu from sampleMenu, with a text-length row.
    QMenu* rulesMenu = buildMenu(QStringLiteral("PopupMenu1"));
    connect(memo_, &QWidget::customContextMenuRequested, this,
            [this, rulesMenu](const QPoint& p) { rulesMenu->popup(memo_->mapToGlobal(p)); });
    for (auto [pane, name] : {std::pair{source_, "PopupMenu2"}, std::pair{result_, "PopupMenu3"}}) {
        QMenu* menu = sampleMenu(QString::fromLatin1(name), pane);
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pane, &QWidget::customContextMenuRequested, this,
                [pane, menu](const QPoint& p) { menu->popup(pane->mapToGlobal(p)); });
    }
}

QWidget* RuleEditorWindow::buildLeftColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = named(new QToolBar, QStringLiteral("ToolBar1"));
    bar->setOrientation(Qt::Vertical);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont small = bar->font();
    small.setPixelSize(11);
    bar->setFont(small);
    QList<QToolButton*> buttons;
    for (const RuleCommand& c : ruleCommandList(QStringLiteral("ToolBar1"))) {
        QAction* action = commandAction(c, bar);
        bar->addAction(action);
        QToolButton* button = toolButton(bar, action);
        buttons << button;
        if (c.action == RuleCommandAction::LongHints) {
            action->setCheckable(true);
            action->setChecked(true);
            longHints_ = button;
        }
    }
    // One width for the column of buttons, 117 x 19 pixels or as much as the longest caption needs
    // in the fonts of this system.
    QSize size(117, 19);
    // expandedTo keeps the larger of each dimension. A caption whose hint is 140 x 22 makes every
    // button 140 x 22 and the column 148 wide; with short captions all stay 117 x 19 and the
    // column is 125.
    for (const QToolButton* button : std::as_const(buttons))
        size = size.expandedTo(button->sizeHint());
    for (QToolButton* button : std::as_const(buttons))
        button->setFixedSize(size);
    column->setFixedWidth(size.width() + 8);
    layout->addWidget(bar);
    layout->addStretch(1);
    return column;
}

// Separators in the "ToolBar3" list become bar separators. ToolButton45 gets a drop-down of
// "PopupMenu4" beside its own click, and ToolButton50 is only made checkable.
QToolBar* RuleEditorWindow::buildTopBar()
{
    auto* bar = named(new QToolBar, QStringLiteral("ToolBar3"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const RuleCommand& c : ruleCommandList(QStringLiteral("ToolBar3"))) {
        if (c.action == RuleCommandAction::Separator) {
            bar->addSeparator();
            continue;
        }
        QAction* action = commandAction(c, bar);
        bar->addAction(action);
        QToolButton* button = toolButton(bar, action);
        if (c.name == u"ToolButton45") {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setMenu(buildMenu(QStringLiteral("PopupMenu4")));
        } else if (c.name == u"ToolButton50") {
            action->setCheckable(true);
        }
        // The disconnect drops the runCommand connection that commandAction made, so a click on an
        // OpenMenu button only pops its menu just below the button.
        if (c.action == RuleCommandAction::OpenMenu) {
            QMenu* menu = buildMenu(c.menu);
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, menu, button] { popupUnder(menu, button); });
        }
    }
    return bar;
}

// This page replaces the rules pane while a step log is shown: a click on row r shows step r in
// the source and result panes, and "готово" leaves the mode.
QWidget* RuleEditorWindow::buildStepLogView()
{
    panel10_ = named(new QWidget, QStringLiteral("Panel10"));
    listBox2_ = named(new QListWidget, QStringLiteral("ListBox2"));
    auto* ready = named(new QPushButton(QStringLiteral("готово")), QStringLiteral("Button2"));
    onListClick(listBox2_, [this] { showStep(listBox2_->currentRow()); });
    connect(ready, &QPushButton::clicked, this, [this] { ExitExtendedReplaceLoggingMode(); });
    auto* layout = new QVBoxLayout(panel10_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listBox2_, 1);
    layout->addWidget(ready);
    return panel10_;
}

// Left to right: the source page (Edit1 over SynEdit1), the narrow bar, and the result stack
// (Edit2 over SynEdit2, or the tree). panel3_ is filtered so that its resizes call
// splitBottomArea.
QWidget* RuleEditorWindow::buildBottomArea()
{
    panel3_ = named(new QWidget, QStringLiteral("Panel3"));
    panel3_->setMinimumHeight(120);

    panel6_ = named(new QWidget, QStringLiteral("Panel6"));
    edit1_ = named(new QLineEdit, QStringLiteral("Edit1"));
    edit1_->setToolTip(kSearchHint);
    auto* sourceLayout = new QVBoxLayout(panel6_);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->addWidget(edit1_);
    sourceLayout->addWidget(source_, 1);

    panel4_ = named(new QWidget, QStringLiteral("Panel4"));
    auto* narrow = named(new QToolBar, QStringLiteral("ToolBar2"));
    narrow->setOrientation(Qt::Vertical);
    // Each narrow-bar command is a named action with a tooltip, whose triggered signal runs the
    // handler through guarded. The bar's button for it is returned so the caller can keep it or
    // make it checkable.
    auto addNarrow = [this, narrow](const QString& name, const QString& text, const QString& hint,
                                    auto handler) {
        QAction* action = named(new QAction(text, narrow), name);
        action->setToolTip(hint);
        narrow->addAction(action);
        connect(action, &QAction::triggered, this, guarded(handler));
        return toolButton(narrow, action);
    };
    addNarrow(QStringLiteral("ToolButton11"), QStringLiteral("▶"),
              QStringLiteral("для тестирования поиск-замены введите текст в нижнее левое поле\r\n\r\n"
                             "ctrl+r для тестирования всех правил поиск замены\r\n"
                             "ctrl+e для тестирования выбранного правила поиск замены (строка, где находится курсор)"),
              [this] { testAllRules(); });
    stepButton_ = addNarrow(
        QStringLiteral("ToolButton51"), QStringLiteral("≡"),
        QStringLiteral("выполнить тестирование правил поиск замены с выводом лога для отображения поэтапного "
                       "изменения введенного текста\r\n"
                       "делайте клик по элементам лога для контроля изменений текста"),
        [this] { runStepLog(); });
    // Replaces the whole source with the clipboard text, after withCrLfBreaks has rewritten its
    // line breaks.
    addNarrow(QStringLiteral("ToolButton13"), QStringLiteral("↧"),
              QStringLiteral("вставить текст для тестирования из буфера обмена системы"), [this] {
                  source_->clearAll();
                  source_->insert(withCrLfBreaks(host().clipboardText()));
              });
    // The click handler is empty; the button matters only for its checked state, which showEvent,
    // rulesEdited and sourceEdited read to decide on an automatic test.
    autoTest_ = addNarrow(QStringLiteral("ToolButton12"), QStringLiteral("A"),
                          QStringLiteral("автоматически тестировать поиск-замену при редактировании текста "
                                         "поиск-замены (активировать/деактивировать)"),
                          [] {});
    autoTest_->defaultAction()->setCheckable(true);
    // Clicking flips the check, then Show or Hide sets it again to match the page that is now
    // current.
    treeToggle_ = addNarrow(QStringLiteral("ToolButton36"), QStringLiteral("{}"),
                            QStringLiteral("открыть/закрыть дерево элементов JSON (строится на базе кода слева)"),
                            [this] { treeShown() ? HideTreeView1Panel() : ShowTreeView1Panel(); });
    treeToggle_->defaultAction()->setCheckable(true);
    auto* narrowLayout = new QVBoxLayout(panel4_);
    narrowLayout->setContentsMargins(0, 0, 0, 0);
    narrowLayout->addWidget(narrow);
    narrowLayout->addStretch(1);
    // The narrow panel is exactly the bar's width; splitBottomArea subtracts it before halving
    // what is left.
    panel4_->setFixedWidth(narrow->sizeHint().width());

    panel7_ = named(new QWidget, QStringLiteral("Panel7"));
    edit2_ = named(new QLineEdit, QStringLiteral("Edit2"));
    edit2_->setToolTip(kSearchHint);
    auto* resultPage = new QWidget;
    auto* resultLayout = new QVBoxLayout(resultPage);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(edit2_);
    resultLayout->addWidget(result_, 1);
    // The result page must be added first, because HideTreeView1Panel returns to index 0; the tree
    // panel is page 1.
    resultStack_ = new QStackedWidget;
    resultStack_->addWidget(resultPage);
    resultStack_->addWidget(buildTreePanel());
    auto* panel7Layout = new QVBoxLayout(panel7_);
    panel7Layout->setContentsMargins(0, 0, 0, 0);
    panel7Layout->addWidget(resultStack_);

    // Each box searches its own pane. Typing searches only while the window is visible, and Return
    // does the same search; Ctrl+F in handleFindKey searches on to the next hit.
    for (auto [box, pane] : {std::pair{edit1_, source_}, std::pair{edit2_, result_}}) {
        connect(box, &QLineEdit::textEdited, this, [this, box, pane] {
            if (isVisible())
                findInPane(pane, box, false);
        });
        connect(box, &QLineEdit::returnPressed, this, [this, box, pane] { findInPane(pane, box, false); });
    }

    auto* layout = new QHBoxLayout(panel3_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel6_);
    layout->addWidget(panel4_);
    layout->addWidget(panel7_, 1);
    panel3_->installEventFilter(this);
    return panel3_;
}

QWidget* RuleEditorWindow::buildTreePanel()
{
    treePanel_ = named(new QWidget, QStringLiteral("TreeView1Panel"));
    auto* bar = named(new QToolBar, QStringLiteral("ToolBar4"));
    QAction* refresh = named(new QAction(QStringLiteral("⟳"), bar), QStringLiteral("ToolButton37"));
    refresh->setToolTip(QStringLiteral("обновить дерево"));
    QAction* close = named(new QAction(QStringLiteral("✕"), bar), QStringLiteral("ToolButton38"));
    close->setToolTip(QStringLiteral("закрыть дерево элементов JSON"));
    bar->addAction(refresh);
    bar->addAction(close);
    // The calls only name the bar's buttons after their actions; the returned pointers are not
    // needed.
    toolButton(bar, refresh);
    toolButton(bar, close);
    connect(refresh, &QAction::triggered, this, [this] { buildTree(); });
    connect(close, &QAction::triggered, this, [this] { HideTreeView1Panel(); });

    tree_ = named(new QTreeWidget, QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setIndentation(19);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    onListClick(tree_, [this] { treeNodeClicked(); });

    auto* menu = named(new QMenu(tree_), QStringLiteral("PopupMenu5"));
    menu->addAction(QStringLiteral("свернуть все узлы"), tree_, &QTreeWidget::collapseAll);
    menu->addAction(QStringLiteral("развернуть все узлы"), tree_, &QTreeWidget::expandAll);
    menu->addSeparator();
    QAction* children = menu->addAction(QString());
    QAction* index = menu->addAction(QString());
    children->setObjectName(QStringLiteral("PopupMenu5Children"));
    index->setObjectName(QStringLiteral("PopupMenu5Index"));
    children->setEnabled(false);
    index->setEnabled(false);
    // With no item that is current and selected, both rows read N/A; otherwise they show the child
    // count and the node's index in treeNodes_, which buildTree stored under Qt::UserRole.
    connect(menu, &QMenu::aboutToShow, this, [this, children, index] {
        QTreeWidgetItem* item = tree_->currentItem();
        if (!item || !item->isSelected()) {
            children->setText(QStringLiteral("содержит элементов: N/A"));
            index->setText(QStringLiteral("абсолютный индекс: N/A"));
            return;
        }
        const int node = item->data(0, Qt::UserRole).toInt();
        children->setText(QStringLiteral("содержит элементов: ") + QString::number(item->childCount()));
        index->setText(QStringLiteral("абсолютный индекс: ") + QString::number(node));
    });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(tree_->viewport()->mapToGlobal(p)); });

    auto* layout = new QVBoxLayout(treePanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(tree_, 1);
    return treePanel_;
}

void RuleEditorWindow::buildActions()
{
    const struct {
        const char* name;
        QList<QKeySequence> keys;
        std::function<void()> run;
    } actions[] = {
        {"Action1", {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         [this] { done(); }},
        {"Action2", {QKeySequence(Qt::Key_Escape)}, [this] { close(); }},
        {"Action3", {QKeySequence(Qt::CTRL | Qt::Key_R)}, [this] { testAllRules(); }},
        {"ShiftCtrlR", {QKeySequence(Qt::CTRL | Qt::Key_E)}, [this] { testCaretLine(); }},
        {"CtrlI", {QKeySequence(Qt::CTRL | Qt::Key_I)},
         [this] {
             // toggle() emits toggled, not triggered, so runCommand never sees this; the captions
             // are rebuilt here, after the toggle, because ReBuildToolButtonCaptions reads the new
             // checked state.
             longHints_->defaultAction()->toggle();
             ReBuildToolButtonCaptions();
         }},
    };
    for (const auto& a : actions) {
        auto* action = named(new QAction(this), QString::fromLatin1(a.name));
        action->setShortcuts(a.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, guarded(a.run));
        addAction(action);
        windowActions_.append(action);
    }
}

// Note commands show as disabled entries. The command is copied into the lambda, so the connection
// does not depend on the storage of the list it came from.
QAction* RuleEditorWindow::commandAction(const RuleCommand& c, QObject* parent)
{
    auto* action = named(new QAction(c.caption, parent), c.name);
    action->setToolTip(c.hint);
    if (c.action == RuleCommandAction::Note)
        action->setEnabled(false);
    const RuleCommand command = c;
    connect(action, &QAction::triggered, this, guarded([this, command] { runCommand(command); }));
    return action;
}

// Builds a menu from the named command list and calls itself for each Submenu entry, titling the
// submenu with the entry's caption. Every menu is a child of the window.
QMenu* RuleEditorWindow::buildMenu(const QString& listName)
{
    auto* menu = named(new QMenu(this), listName);
    for (const RuleCommand& c : ruleCommandList(listName)) {
        if (c.action == RuleCommandAction::Separator)
            menu->addSeparator();
        else if (c.action == RuleCommandAction::Submenu) {
            QMenu* sub = buildMenu(c.menu);
            sub->setTitle(c.caption);
            menu->addMenu(sub)->setObjectName(c.name);
        } else {
            menu->addAction(commandAction(c, menu));
        }
    }
    return menu;
}

// Cut, copy, paste and select all for a test pane. The disabled last row shows the text length as
// crlfLength counts it, recomputed each time the menu opens.
QMenu* RuleEditorWindow::sampleMenu(const QString& name, RuleTextPane* pane)
{
    auto* menu = named(new QMenu(this), name);
    menu->addAction(QStringLiteral("вырезать"), pane, &QsciScintilla::cut);
    menu->addAction(QStringLiteral("копировать"), pane, &QsciScintilla::copy);
    menu->addAction(QStringLiteral("вставить"), pane, &QsciScintilla::paste);
    menu->addAction(QStringLiteral("выделить все"), pane, [pane] { pane->selectAll(); });
    menu->addSeparator();
    QAction* length = menu->addAction(QString());
    length->setObjectName(name + QStringLiteral("Length"));
    length->setEnabled(false);
    connect(menu, &QMenu::aboutToShow, this, [pane, length] {
        length->setText(QStringLiteral("длина текста: ") + QString::number(crlfLength(pane->text())));
    });
    return menu;
}

// The menu's top-left corner goes one pixel below the button's lower-left corner.
void RuleEditorWindow::popupUnder(QMenu* menu, QWidget* button)
{
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 1)));
}

void RuleEditorWindow::openForSet(int set)
{
    // SaveRData runs before t_F16_ReplaceCodeSource changes, so the edits go to the set they came
    // from.
    if (isVisible() && t_Memo1HasChanges && host().confirm(kApplyQuestion, Host::Answer::Yes))
        SaveRData();
    t_F16_ReplaceCodeSource = set;
    // Without a search-replace window, or when the set has no memo, the pane opens empty.
    const QPlainTextEdit* memo = searchReplace_ ? searchReplace_->ruleMemo(set) : nullptr;
    memo_->setProgramText(memo ? memo->toPlainText() : QString());
    // The pane now holds exactly the set's rules; the editor comes to the front with them, also after
    // the question, whose window hands the keyboard back to the search-replace window.
    t_Memo1HasChanges = false;
    bringForward(this);
}

// Spontaneous shows, which come from the system rather than the program, are skipped; only the
// program's own show refreshes the captions, moves the caret to the end, focuses the rules, runs
// the optional automatic test and clears the dirty flag, so the window opens clean.
void RuleEditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    ReBuildToolButtonCaptions();
    memo_->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    memo_->setFocus();
    if (autoTest_->isChecked())
        testAllRules();
    t_Memo1HasChanges = false;
}

// The close is always accepted. On "Нет" nothing is written, and the next openForSet reloads the
// set's rules. Leaving the step log puts the source pane's input back before the window next
// opens.
void RuleEditorWindow::closeEvent(QCloseEvent* event)
{
    if (t_Memo1HasChanges && host().confirm(kApplyQuestion, Host::Answer::Yes))
        SaveRData();
    if (stepLogShown())
        ExitExtendedReplaceLoggingMode();
    event->accept();
}

// Example: with panel3_ 800 wide and panel4_ 30 wide, the source side gets 385 and the result
// side, which stretches, takes the remaining 385. A negative result is clamped to 0.
void RuleEditorWindow::splitBottomArea()
{
    const int width = roundToInt((panel3_->width() - panel4_->width()) / 2.0);
    panel6_->setFixedWidth(std::max(0, width));
}

void RuleEditorWindow::rulesEdited()
{
    t_Memo1HasChanges = true;
    if (autoTest_->isChecked())
        testAllRules();
}

void RuleEditorWindow::sourceEdited()
{
    if (autoTest_->isChecked() && !stepLogShown())
        testAllRules();
}

bool RuleEditorWindow::stepLogShown() const
{
    return rulesStack_->currentWidget() == panel10_;
}

bool RuleEditorWindow::treeShown() const
{
    return resultStack_->currentWidget() == treePanel_;
}

// The step log is left first because leaving it puts the original input back into the source pane
// before its text is read here; the tree is hidden so the result is visible.
void RuleEditorWindow::runTest(const QString& rules)
{
    if (stepLogShown())
        ExitExtendedReplaceLoggingMode();
    if (treeShown())
        HideTreeView1Panel();
    result_->setProgramText(extendedreplace(source_->text(), rules, true, false, true));
}

void RuleEditorWindow::testAllRules()
{
    runTest(memo_->text());
}

// Tests only the rules on the caret's line of the rules pane.
void RuleEditorWindow::testCaretLine()
{
    runTest(caretLine(memo_->pane()));
}

// The button is disabled and events are pumped so the disabled state shows during the run. The
// call differs from runTest's only in its fourth argument, after which stepLogRows supplies the
// list rows. Updates are off while the list fills, so it is not repainted once per row.
void RuleEditorWindow::runStepLog()
{
    stepButton_->setEnabled(false);
    host().pump();
    if (treeShown())
        HideTreeView1Panel();
    result_->setProgramText(extendedreplace(source_->text(), memo_->text(), true, true, true));
    listBox2_->setUpdatesEnabled(false);
    listBox2_->clear();
    listBox2_->addItems(stepLogRows());
    listBox2_->setUpdatesEnabled(true);
    rulesStack_->setCurrentWidget(panel10_);
    stepButton_->setEnabled(true);
    host().pump();
}

void RuleEditorWindow::showStep(int row)
{
    // Row r is shown only while r + 1 is below the size of t_ExtendedReplaceLoggingModeDATA: with
    // 4 entries, rows 0 to 2 show and row 3 is ignored.
    if (row < 0 || row + 1 >= int(t_ExtendedReplaceLoggingModeDATA.size()))
        return;
    const auto step = stepLogStep(row);
    if (!step) {
        host().message(QStringLiteral("Ошибка получения данных! Выполните функцию снова."));
        return;
    }
    source_->setProgramText(step->before, true);
    result_->setProgramText(step->after, true);
}

void RuleEditorWindow::ExitExtendedReplaceLoggingMode()
{
    // The source gets its pre-log input back when stepLogInput has one; the log data and the list
    // are emptied after the rules pane returns.
    if (const auto input = stepLogInput())
        source_->setProgramText(*input);
    rulesStack_->setCurrentWidget(memo_);
    clearStepLog();
    listBox2_->clear();
}

// The flag is cleared even when nothing is written. Rules are written only with a search-replace
// window and a set from 1 to 5, so the initial set 0 is never written.
void RuleEditorWindow::SaveRData()
{
    t_Memo1HasChanges = false;
    const QString text = memo_->text();
    if (searchReplace_ && t_F16_ReplaceCodeSource >= 1 && t_F16_ReplaceCodeSource <= 5)
        searchReplace_->writeRules(t_F16_ReplaceCodeSource, text);
}

void RuleEditorWindow::done()
{
    SaveRData();
    close();
}

void RuleEditorWindow::ShowTreeView1Panel()
{
    // The page is switched and events are pumped before the build, so the panel is on screen while
    // the tree is filled.
    resultStack_->setCurrentWidget(treePanel_);
    host().pump();
    buildTree();
    treeToggle_->defaultAction()->setChecked(true);
}

void RuleEditorWindow::HideTreeView1Panel()
{
    resultStack_->setCurrentIndex(0);
    treeToggle_->defaultAction()->setChecked(false);
}

// Each node's parent must come before it in the list, since items[node.parent] indexes the items
// already made; nodes with a negative parent become top-level items. When the list is empty the
// tree stays empty.
void RuleEditorWindow::buildTree()
{
    tree_->clear();
    treeNodes_ = LoadJSONToTV(source_->text());
    QList<QTreeWidgetItem*> items;
    for (qsizetype i = 0; i < treeNodes_.size(); ++i) {
        const JsonTreeNode& node = treeNodes_[i];
        auto* item = node.parent >= 0 ? new QTreeWidgetItem(items[node.parent]) : new QTreeWidgetItem(tree_);
        item->setText(0, node.caption);
        item->setData(0, Qt::UserRole, int(i));
        items.append(item);
    }
    if (!items.isEmpty())
        items.front()->setExpanded(true);
}

// Selects in the source pane the span of the clicked node. Indexes outside treeNodes_, for example
// from a tree older than the current list, are ignored.
void RuleEditorWindow::treeNodeClicked()
{
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= treeNodes_.size())
        return;
    const JsonTreeNode& node = treeNodes_[index];
    const QString text = source_->text();
    // The node's position is taken as 1-based: position 5 with length 3 gives offsets 4 and 7,
    // which textPosition turns into pane positions, and the selection spans their difference.
    const int start = textPosition(text, node.position - 1);
    const int end = textPosition(text, node.position - 1 + node.length);
    source_->selectCharacters(start, end - start);
}

void RuleEditorWindow::runCommand(const RuleCommand& command)
{
    switch (command.action) {
    case RuleCommandAction::Place:
    case RuleCommandAction::OneRule:
    case RuleCommandAction::MirrorAll:
    case RuleCommandAction::MirrorSelected: {
        // applyRuleCommand derives the new pane state from the current one; on refusal its text is
        // shown and the pane is left unchanged.
        const PlacementResult result = applyRuleCommand(command, memo_->pane());
        if (result.refused()) {
            host().message(result.refusal);
            return;
        }
        memo_->applyPane(result.pane);
        memo_->setFocus();
        return;
    }
    case RuleCommandAction::Clear:
        if (host().confirm(QStringLiteral("Подтверждаете очистку?"))) {
            memo_->clear();
            // Emptying the undo buffer makes the clearing impossible to undo from the pane.
            memo_->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
            memo_->setFocus();
        }
        return;
    case RuleCommandAction::RuleFile: {
        // The working directory is saved and restored around the file dialog, so a folder change
        // made in the dialog does not persist.
        const QString folder = QDir::currentPath();
        const QString path = host().chooseOpenFile(QString(), QStringLiteral("TXT в кодировке UTF8 (*.txt)"));
        QDir::setCurrent(folder);
        if (!path.isEmpty()) {
            memo_->applyPane(appendRuleFileLine(memo_->pane(), QDir::toNativeSeparators(path)));
            memo_->setFocus();
        }
        return;
    }
    case RuleCommandAction::Help:
        sayNoHelpPages();
        return;
    case RuleCommandAction::Cancel:
        close();
        return;
    case RuleCommandAction::Done:
        done();
        return;
    case RuleCommandAction::Cut:
        memo_->cut();
        return;
    case RuleCommandAction::Copy:
        memo_->copy();
        return;
    case RuleCommandAction::Paste:
        memo_->paste();
        return;
    case RuleCommandAction::SelectAll:
        memo_->selectAll();
        return;
    // The click has already flipped the check; while hidden the captions are not rebuilt here,
    // because showEvent rebuilds them.
    case RuleCommandAction::LongHints:
        if (isVisible())
            ReBuildToolButtonCaptions();
        return;
    // Kinds without a case here, such as Note, Separator or OpenMenu, do nothing.
    default:
        return;
    }
}

// The LongHints caption shows the state. Each button named by longHintButtons gets its long hint
// when on and an empty tooltip when off; names with no button in the window are skipped.
void RuleEditorWindow::ReBuildToolButtonCaptions()
{
    const bool on = longHints_->isChecked();
    longHints_->setText(on ? QStringLiteral("подсказки (on)") : QStringLiteral("подсказки (off)"));
    for (const QString& name : longHintButtons()) {
        if (auto* button = findChild<QToolButton*>(name))
            button->setToolTip(on ? longHint(name) : QString());
    }
}

void RuleEditorWindow::insertAtCaret(const QString& text)
{
    memo_->applyPane(placeRuleText(memo_->pane(), Placement::AtCaret, text).pane);
}

bool RuleEditorWindow::handleRulesKey(QKeyEvent* key)
{
    // F3 with no modifiers inserts "[CSVCS]" at the caret.
    if (isKey(key, Qt::NoModifier, {Qt::Key_F3})) {
        insertAtCaret(QStringLiteral("[CSVCS]"));
        return true;
    }
    // F4 with any modifiers but Alt inserts "[CSVLB]"; with Alt it is still consumed, so it never
    // reaches the pane.
    if (key->key() == Qt::Key_F4) {
        if (!(key->modifiers() & Qt::AltModifier))
            insertAtCaret(QStringLiteral("[CSVLB]"));
        return true;
    }
    // Tab with no modifiers toggles the comment of the caret's line; any other combination returns
    // false and goes on to the pane.
    if (isKey(key, Qt::NoModifier, {Qt::Key_Tab})) {
        memo_->applyPane(toggleComment(memo_->pane()));
        return true;
    }
    return false;
}

// `next` tells MakeSynEditSearch_NEW whether to go on to the next hit rather than search anew.
void RuleEditorWindow::findInPane(RuleTextPane* pane, QLineEdit* box, bool next)
{
    MakeSynEditSearch_NEW(pane, box->text(), next, true);
}

bool RuleEditorWindow::handleFindKey(QObject* watched, QKeyEvent* key)
{
    // Only Ctrl+F is handled here; every other key goes on to its control.
    if (!isKey(key, Qt::ControlModifier, {Qt::Key_F}))
        return false;
    // From a search box, the search goes on in that box's pane.
    if (watched == edit1_ || watched == edit2_) {
        findInPane(watched == edit1_ ? source_ : result_, static_cast<QLineEdit*>(watched), true);
        return true;
    }
    RuleTextPane* pane = watched == source_ ? source_ : result_;
    QLineEdit* box = pane == source_ ? edit1_ : edit2_;
    // From a pane with an empty box and no selection, Ctrl+F only focuses the box. A selection
    // that differs from the box's text replaces it before the search.
    if (box->text().isEmpty() && !pane->hasSelectedText()) {
        box->setFocus();
        return true;
    }
    if (pane->hasSelectedText() && pane->selectedCharacters() != box->text())
        box->setText(pane->selectedCharacters());
    findInPane(pane, box, true);
    return true;
}

// Compares only the first key of each sequence with the event's key combination, which covers the
// single-key shortcuts made in buildActions.
QAction* RuleEditorWindow::windowActionFor(const QKeyEvent* key) const
{
    for (QAction* action : windowActions_)
        for (const QKeySequence& seq : action->shortcuts())
            if (seq[0] == key->keyCombination())
                return action;
    return nullptr;
}

bool RuleEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The bottom area's own resize, not the window's: the window's first one comes before its
    // layout has given the bottom area a width.
    if (watched == panel3_ && event->type() == QEvent::Resize) {
        splitBottomArea();
        return false;
    }
    // Only key events remain past this point, from the rules pane, the test panes and the search
    // boxes.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The window's key commands and the panes' own keys come before any key binding of the control.
    const bool ours = windowActionFor(key) || isKey(key, Qt::ControlModifier, {Qt::Key_F})
                      || (watched == memo_
                          && (key->key() == Qt::Key_F3 || key->key() == Qt::Key_F4 || key->key() == Qt::Key_Tab));
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken as a key press below, whether or not the window is the active one.
        if (ours)
            event->accept();
        return ours;
    }
    // Window actions are triggered straight from the key press, so they run even where a pane has
    // its own binding for the same key.
    if (QAction* action = windowActionFor(key)) {
        action->trigger();
        return true;
    }
    // Rules-pane keys go to handleRulesKey; keys of the other filtered widgets go to
    // handleFindKey, which passes on everything but Ctrl+F.
    if (watched == memo_)
        return handleRulesKey(key);
    return handleFindKey(watched, key);
}

}  // namespace korvel
