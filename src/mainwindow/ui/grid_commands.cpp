#include "mainwindow/ui/grid_commands.h"

#include "mainwindow/grid_hooks.h"
#include "mainwindow/grid_selection.h"
#include "mainwindow/sheet_edit_commands.h"
#include "mainwindow/ui/cell_editor_widget.h"
#include "mainwindow/ui/grid_input.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/notes_window.h"
#include "mainwindow/ui/own_child.h"
#include "mainwindow/ui/periphery_commands.h"
#include "mainwindow/ui/set_text_window.h"
#include "mainwindow/ui/sheet_view.h"
#include "mainwindow/ui/show_in_folder.h"
#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/text_helpers.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace korvel {

namespace {

// A top-level menu found by object name or caption, created when absent.
QMenu* menuNamed(QMainWindow& window, const QString& name, const QString& title)
{
    for (QAction* a : window.menuBar()->actions()) {
        if (QMenu* m = a->menu(); m && (m->objectName() == name || m->title() == title))
            return m;
    }
    QMenu* menu = window.menuBar()->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

// Runs its command when the right mouse button is released over the watched button.
class RightRelease final : public QObject {
public:
    RightRelease(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            run_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> run_;
};

// The theme's picture for a forwarding tool button, a numbered placeholder without a theme.
QIcon buttonIcon(const QString& button)
{
    static const QHash<QString, QString> themeNames{
        {u"ToolButton35"_qs, u"edit-select-all"_qs},   {u"ToolButton36"_qs, u"go-next"_qs},
        {u"ToolButton37"_qs, u"go-down"_qs},           {u"ToolButton38"_qs, u"go-bottom"_qs},
        {u"ToolButton42"_qs, u"edit-copy"_qs},         {u"ToolButton44"_qs, u"edit-cut"_qs},
        {u"ToolButton39"_qs, u"edit-paste"_qs},        {u"ToolButton51"_qs, u"edit-clear"_qs},
        {u"ToolButton43"_qs, u"text-x-generic"_qs},    {u"ToolButton40"_qs, u"format-justify-left"_qs},
        {u"ToolButton41"_qs, u"format-justify-fill"_qs}, {u"ToolButton45"_qs, u"go-first"_qs},
        {u"ToolButton46"_qs, u"go-last"_qs},           {u"ToolButton47"_qs, u"go-up"_qs},
        {u"ToolButton48"_qs, u"go-down"_qs},           {u"ToolButton49"_qs, u"list-remove"_qs},
        {u"ToolButton50"_qs, u"edit-delete"_qs},
    };
    const QString theme = themeNames.value(button);
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme);
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 70, 120));
    painter.drawRoundedRect(1, 1, 22, 22, 4, 4);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, button.mid(10));
    return QIcon(pixmap);
}

}  // namespace

GridCommands::GridCommands(MainWindow& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("GridCommands"));
    setText_ = new SetTextWindow(&window);
    notes_ = new NotesWindow(&window);
    buildActions();
    buildGridMenu();
    buildToolBars();
    buildMainMenus();
    buildWindowKeys();
    input_ = new GridInput(*this);
}

QAction* GridCommands::action(const QString& name) const
{
    return ownChild<QAction>(window_, name);
}

QAction* GridCommands::makeAction(const QString& name, const QString& text, std::function<void()> run)
{
    auto* a = new QAction(text, &window_);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

QAction* GridCommands::forwardButton(QToolBar* bar, const QString& name, const QString& hint, const QString& target)
{
    auto* a = new QAction(hint, &window_);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setIcon(buttonIcon(name));
    connect(a, &QAction::triggered, this, [this, target] {
        if (QAction* t = action(target))
            t->trigger();
    });
    bar->addAction(a);
    if (QWidget* button = bar->widgetForAction(a))
        button->setObjectName(name);
    return a;
}

void GridCommands::buildActions()
{
    // Grid menu items; the captions name the keys that GridInput handles.
    makeAction(QStringLiteral("N11"), QStringLiteral("Копировать ячейки (Ctrl+C)"), [this] { N11Click(); });
    makeAction(QStringLiteral("N12"), QStringLiteral("Вырезать ячейки (Ctrl+X)"), [this] { N12Click(); });
    makeAction(QStringLiteral("CtrlV1"), QStringLiteral("Вставить ячейки/текст в ячейку (Ctrl+V)"),
               [this] { CtrlV1Click(); });
    makeAction(QStringLiteral("N13"), QStringLiteral("Очистить выделенные ячейки (Del)"), [this] { N13Click(); });
    makeAction(QStringLiteral("N58"), QStringLiteral("Копировать текст выделенных ячеек"), [this] { N58Click(); });
    makeAction(QStringLiteral("N103"), QStringLiteral("Копировать текст выбранного столбца (без ячейки заголовка)"),
               [this] { N103Click(); });
    makeAction(QStringLiteral("N82"), QStringLiteral("Вставить многострочный текст в разные ячейки столбца"),
               [this] { N82Click(); });
    makeAction(QStringLiteral("N777"),
               QStringLiteral("Вставить одно и то же значение во все выделенные ячейки (Shift+Ctrl+V)"),
               [this] { N777Click(); });
    makeAction(QStringLiteral("N15"), QStringLiteral("Выделить таблицу (Ctrl+A)"), [this] { N15Click(); });
    makeAction(QStringLiteral("N16"), QStringLiteral("Выделить строку (Сtrl+Сlick по левому столбцу с номерами)"),
               [this] { N16Click(); });
    makeAction(QStringLiteral("N17"), QStringLiteral("Выделить столбец (Сtrl+Сlick по верхрей строке с номерами)"),
               [this] { N17Click(); });
    makeAction(QStringLiteral("N84"),
               QStringLiteral("Выделить столбец без ячейки заголовка (Ctrl+Click по верхней строке с нумерацией)"),
               [this] { ToolButton38Click(); });
    makeAction(QStringLiteral("N18"), QStringLiteral("Вставить столбец левее выбранного"), [] { insertColumn(false); });
    makeAction(QStringLiteral("N19"), QStringLiteral("Вставить столбец правее выбранного"), [] { insertColumn(true); });
    makeAction(QStringLiteral("N20"), QStringLiteral("Вставить строку выше выбранной"), [] { insertRow(true); });
    makeAction(QStringLiteral("N21"), QStringLiteral("Вставить строку ниже выбранной"), [] { insertRow(false); });
    makeAction(QStringLiteral("N24"), QStringLiteral("Удалить выбранный столбец"), [] { deleteColumn(); });
    makeAction(QStringLiteral("N25"), QStringLiteral("Удалить выбранную строку"), [] { deleteRow(); });
    makeAction(QStringLiteral("N106"), QStringLiteral("Создать дубликат столбца"), [] { duplicateColumn(); });
    makeAction(QStringLiteral("N28"), QStringLiteral("Скопировать содержимое столбца в соседний (правый)"),
               [] { copyColumnToRight(RightCopy::All); });
    makeAction(QStringLiteral("N87"),
               QStringLiteral("Скопировать содержимое столбца в соседний (правый, не копируя пустые ячейки)"),
               [] { copyColumnToRight(RightCopy::FilledOnly); });
    makeAction(QStringLiteral("N29"),
               QStringLiteral("Скопировать содержимое столбца в соседний (правый) без замены содержимого"),
               [] { copyColumnToRight(RightCopy::IntoEmptyOnly); });
    makeAction(QStringLiteral("N30"),
               QStringLiteral("Оставить в столбце правее только те ячейки, которые не пустые в выбранном"),
               [] { copyColumnToRight(RightCopy::KeepWhereFilled); });
    makeAction(QStringLiteral("N32"), QStringLiteral("Сортировка столбцов в алфавитном порядке (правее выбранного)"),
               [this] {
                   // The grid is hidden while the columns are regrouped.
                   SheetView* view = window_.activeSheetView();
                   if (view)
                       view->gridView()->setUpdatesEnabled(false);
                   sortColumnsRightOfCurrent();
                   if (view)
                       view->gridView()->setUpdatesEnabled(true);
               });
    makeAction(QStringLiteral("N107"), QStringLiteral("Автоширина всех столбцов таблицы"),
               [this] { AutoWidthColumns(true); });
    makeAction(QStringLiteral("N88"), QStringLiteral("Посчитать сумму чисел в выделенных ячейках"),
               [] { showSelectionSum(); });
    makeAction(QStringLiteral("N89"), QStringLiteral("Посчитать количество не пустых и пустых выделенных ячеек"),
               [] { showSelectionCounts(); });
    makeAction(QStringLiteral("N102"), QStringLiteral("Посчитать частотность слов в выделенных ячейках"),
               [this] { N102Click(); });
    makeAction(QStringLiteral("N104"), QStringLiteral("Извлечь SKU/ID"), [] {
        if (mainGridHooks().showTableFunctionsPage)
            mainGridHooks().showTableFunctionsPage(17);
    });
    makeAction(QStringLiteral("N105"), QStringLiteral("Обработка наименований товаров"), [] {
        if (mainGridHooks().showTableFunctionsPage)
            mainGridHooks().showTableFunctionsPage(18);
    });
    // Main menu items.
    makeAction(QStringLiteral("N85"), QStringLiteral("Открыть активную таблицу в проводнике"), [this] { N85Click(); });
    makeAction(QStringLiteral("N38"), QStringLiteral("&Пронумеровать столбцы и строки"), [] { renumberActiveSheet(); });
    makeAction(QStringLiteral("N79"), QStringLiteral("0 фиксированных строк"), [] { setActiveFixedRows(1); });
    makeAction(QStringLiteral("N80"), QStringLiteral("1 фиксированная строка"), [] { setActiveFixedRows(2); });
    makeAction(QStringLiteral("N210"), QStringLiteral("2 фиксированные строки"), [] { setActiveFixedRows(3); });
}

void GridCommands::buildGridMenu()
{
    gridMenu_ = window_.findChild<QMenu*>(QStringLiteral("PopupMenu2"), Qt::FindDirectChildrenOnly);
    if (!gridMenu_) {
        gridMenu_ = new QMenu(&window_);
        gridMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    }
    // The hidden items (copy, cut, paste, clear, select ...) are reached by keys and tool buttons.
    for (const char* name : {"N58", "N103", "N82", "N84", "N19", "N24", "N25", "N106", "N28", "N87", "N29", "N30",
                             "N32", "N107"})
        gridMenu_->addAction(action(QString::fromLatin1(name)));
}

void GridCommands::buildToolBars()
{
    QToolBar* bar1 = ownChild<QToolBar>(window_, QStringLiteral("ToolBar1"));
    auto* transpose = makeAction(
        QStringLiteral("ToolButton12"),
        QStringLiteral("Выполнить инверсию таблицы (преобразовать строки в столбцы, а столбцы в строки)"),
        [this] { ToolButton12Click(); });
    transpose->setIcon(window_.style()->standardIcon(QStyle::SP_BrowserReload));
    bar1->addAction(transpose);
    auto* notes = makeAction(QStringLiteral("ToolButton67"), QStringLiteral("Заметки"), [this] {
        notes_->show();
        notes_->raise();
        notes_->activateWindow();
    });
    notes->setIcon(window_.style()->standardIcon(QStyle::SP_FileDialogInfoView));
    bar1->addAction(notes);

    QToolBar* bar2 = gridToolBar(&window_);
    QAction* selectTable = forwardButton(bar2, QStringLiteral("ToolButton35"),
                                         QStringLiteral("Выделить всю таблицу (Ctrl+A)\r\n\r\n"
                                                        "Выделить выбранные строки целиком - правый клик!"),
                                         QStringLiteral("N15"));
    if (QWidget* button = bar2->widgetForAction(selectTable))
        button->installEventFilter(new RightRelease(button, [this] { SelectEntireRows(); }));
    auto* withoutHeader = makeAction(QStringLiteral("ToolButton54"),
                                     QStringLiteral("Выделить таблицу без строки заголовка"),
                                     [this] { ToolButton54Click(); });
    withoutHeader->setIcon(window_.style()->standardIcon(QStyle::SP_FileDialogListView));
    bar2->addAction(withoutHeader);
    forwardButton(bar2, QStringLiteral("ToolButton36"),
                  QStringLiteral("Выделить строку (Сtrl+Сlick по левому столбцу с номерами)"), QStringLiteral("N16"));
    forwardButton(bar2, QStringLiteral("ToolButton37"), QStringLiteral("Выделить столбец"), QStringLiteral("N17"));
    forwardButton(bar2, QStringLiteral("ToolButton38"),
                  QStringLiteral("Выделить столбец без ячейки заголовка (Сtrl+Сlick по верхрей строке с номерами)"),
                  QStringLiteral("N84"));
    forwardButton(bar2, QStringLiteral("ToolButton42"), QStringLiteral("Копировать ячейки (Ctrl+C)"),
                  QStringLiteral("N11"));
    forwardButton(bar2, QStringLiteral("ToolButton44"), QStringLiteral("Вырезать ячейки (Ctrl+X)"),
                  QStringLiteral("N12"));
    forwardButton(bar2, QStringLiteral("ToolButton39"), QStringLiteral("Вставить ячейки/текст в ячейку (Ctrl+V)"),
                  QStringLiteral("CtrlV1"));
    forwardButton(bar2, QStringLiteral("ToolButton51"), QStringLiteral("Очистить выделенные ячейки (Del)"),
                  QStringLiteral("N13"));
    forwardButton(bar2, QStringLiteral("ToolButton43"), QStringLiteral("Копировать текст выделенных ячеек"),
                  QStringLiteral("N58"));
    forwardButton(bar2, QStringLiteral("ToolButton40"),
                  QStringLiteral("Вставить многострочный текст в разные ячейки столбца"), QStringLiteral("N82"));
    forwardButton(bar2, QStringLiteral("ToolButton41"),
                  QStringLiteral("Вставить одно и то же значение во все выделенные ячейки (shift+ctrl+v)"),
                  QStringLiteral("N777"));
    forwardButton(bar2, QStringLiteral("ToolButton45"), QStringLiteral("Вставить столбец левее выбранного"),
                  QStringLiteral("N18"));
    forwardButton(bar2, QStringLiteral("ToolButton46"), QStringLiteral("Вставить столбец правее выбранного"),
                  QStringLiteral("N19"));
    forwardButton(bar2, QStringLiteral("ToolButton47"), QStringLiteral("Вставить строку выше выбранной"),
                  QStringLiteral("N20"));
    forwardButton(bar2, QStringLiteral("ToolButton48"), QStringLiteral("Вставить строку ниже выбранной"),
                  QStringLiteral("N21"));
    forwardButton(bar2, QStringLiteral("ToolButton49"), QStringLiteral("Удалить выбранный столбец"),
                  QStringLiteral("N24"));
    forwardButton(bar2, QStringLiteral("ToolButton50"), QStringLiteral("Удалить выбранную строку"),
                  QStringLiteral("N25"));

    auto* countMenu = new QMenu(&window_);
    countMenu->setObjectName(QStringLiteral("PopupMenu4"));
    for (const char* name : {"N88", "N89", "N102"})
        countMenu->addAction(action(QString::fromLatin1(name)));
    auto* counts = new QAction(QStringLiteral("Функции подсчета"), &window_);
    counts->setObjectName(QStringLiteral("ToolButton52"));
    counts->setIcon(window_.style()->standardIcon(QStyle::SP_FileDialogContentsView));
    counts->setMenu(countMenu);
    bar2->addAction(counts);
    if (auto* button = qobject_cast<QToolButton*>(bar2->widgetForAction(counts))) {
        button->setObjectName(QStringLiteral("ToolButton52"));
        button->setPopupMode(QToolButton::InstantPopup);
    }

    auto* next = makeAction(QStringLiteral("ToolButton57"),
                            QStringLiteral("Выделить следующую не пустую ячейку в столбце (Alt+Стрелка вниз)"),
                            [this] { ToolButton57Click(); });
    next->setIcon(window_.style()->standardIcon(QStyle::SP_ArrowDown));
    bar2->addAction(next);
    auto* autoWidth = makeAction(QStringLiteral("ToolButton66"), QStringLiteral("Авторазмер выбранных столбцов"),
                                 [this] { AutoWidthColumns(false); });
    autoWidth->setIcon(window_.style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    bar2->addAction(autoWidth);
}

void GridCommands::buildMainMenus()
{
    // "Открыть активную таблицу в проводнике" stands before the XLSX import when the menu has it.
    QMenu* file = menuNamed(window_, QStringLiteral("N1"), QStringLiteral("&Файл"));
    QAction* before = nullptr;
    for (QAction* a : file->actions()) {
        if (a->objectName() == u"N8")
            before = a;
    }
    file->insertAction(before, action(QStringLiteral("N85")));
    QMenu* view = menuNamed(window_, QStringLiteral("MenuView"), QStringLiteral("&Отображение"));
    for (const char* name : {"N38", "N79", "N80", "N210"})
        view->addAction(action(QString::fromLatin1(name)));
}

void GridCommands::buildWindowKeys()
{
    // Matched before the grid or the editor sees the key, and consumed whether or not there is
    // anything to do.
    auto key = [this](const char* name, Qt::Key k, std::function<void()> run) {
        QAction* a = makeAction(QString::fromLatin1(name), QString(), std::move(run));
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(a);
    };
    key("F1", Qt::Key_F1, [] {
        if (mainGridHooks().F1Execute)
            mainGridHooks().F1Execute();
    });
    key("F3_F37", Qt::Key_F3, [] {
        if (mainGridHooks().F3_F37Execute)
            mainGridHooks().F3_F37Execute();
    });
    auto previewShown = [] { return mainGridHooks().isF30Visible && mainGridHooks().isF30Visible(); };
    key("ActionF2", Qt::Key_F2, [previewShown] {
        if (previewShown() && mainGridHooks().F30Action2Execute)
            mainGridHooks().F30Action2Execute();
    });
    key("Action3", Qt::Key_F6, [previewShown] {
        if (previewShown() && mainGridHooks().F30Action6Execute)
            mainGridHooks().F30Action6Execute();
    });
    key("Action2", Qt::Key_F7, [] {
        if (mainGridState().t_UseEmptyPropsAfterBurner && mainGridHooks().SelectMostPreferedRow)
            mainGridHooks().SelectMostPreferedRow(true);
    });
}

void GridCommands::N11Click() { copySelectedCells(); }
void GridCommands::N12Click() { cutSelectedCells(); }
void GridCommands::CtrlV1Click() { pasteCells(); }
void GridCommands::N13Click() { clearSelectedCells(); }
void GridCommands::N58Click() { copySelectedCellTexts(); }
void GridCommands::N103Click() { copyCurrentColumnText(); }
void GridCommands::N82Click() { pasteLinesDownColumn(); }
void GridCommands::N777Click() { pasteOneValueIntoSelection(); }
void GridCommands::ToolButton12Click() { transposeActiveSheet(); }

void GridCommands::N102Click()
{
    if (mainGridHooks().UPDateWordsData)
        mainGridHooks().UPDateWordsData();
}

void GridCommands::N85Click()
{
    const Sheets& model = window_.sheetModel();
    const int index = model.GETActiveDataIndex();
    const QString name = model.grid(index) ? ClearStringTails(window_.sheetModel().data(index).FileName) : QString();
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        host().message(QStringLiteral("Для начала сохраните открытую вкладку с таблицей на диск."));
        return;
    }
    if (!showFileInFolder(name))
        host().message(QStringLiteral("Не удалось открыть проводник системы!"));
}

void GridCommands::selectionShown()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    view->gridView()->viewport()->update();
    enableeditcelltext(view->cellEditor(), view->grid());
}

void GridCommands::N15Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGTable(view->grid(), false);
        selectionShown();
    }
}

void GridCommands::ToolButton54Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGTable(view->grid(), true);
        selectionShown();
    }
}

void GridCommands::SelectEntireRows()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    if (!SelectSGEntireRows(view->grid())) {
        host().message(QStringLiteral("Сначала выделите ячейки одной или нескольких строк"));
        return;
    }
    selectionShown();
}

void GridCommands::N16Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGRow(view->grid(), view->grid().row(), view->cellEditor());
        selectionShown();
    }
}

void GridCommands::N17Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGColumn(view->grid(), view->grid().col(), view->cellEditor(), true);
        selectionShown();
    }
}

void GridCommands::ToolButton38Click()
{
    if (SheetView* view = window_.activeSheetView()) {
        SelectSGColumn(view->grid(), view->grid().col(), view->cellEditor(), false);
        selectionShown();
    }
}

void GridCommands::ToolButton57Click()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    StringGrid& grid = view->grid();
    const int col = grid.col();
    const int row = NextNotEmptyRowInColumn(grid, col, grid.row());
    if (row < 1)
        return;
    grid.setSelection({col, row, col, row});
    mainGridState().t_ActiveRow = row;
    mainGridState().t_ActiveColumn = col;
    QTableView* table = view->gridView();
    table->scrollTo(table->model()->index(row - 1, col - 1));
    selectionShown();
}

void GridCommands::AutoWidthColumns(bool AutoSizeAll)
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    StringGrid& grid = view->grid();
    int first = 1, last = GETLastColumn(grid);
    if (!AutoSizeAll) {
        const GridRect s = grid.selection();
        if (s.isEmpty() || s.Left < 1)
            return;
        first = s.Left;
        last = s.Right;
    }
    QTableView* table = view->gridView();
    const QFontMetrics metrics = table->fontMetrics();
    for (int col = first; col <= last && col < grid.colCount(); ++col)
        table->setColumnWidth(col - 1, AutoColumnWidth(metrics.horizontalAdvance(LongestColumnText(grid, col))));
}

void GridCommands::openForEditing()
{
    SheetView* view = window_.activeSheetView();
    if (!view)
        return;
    const StringGrid& grid = view->grid();
    const GridRect s = grid.selection();
    CellEditorWidget* editor = view->cellEditor();
    if (!s.isEmpty() && (s.Right > s.Left || s.Bottom > s.Top)) {
        const bool onCell = grid.col() >= 1 && grid.row() >= 1;
        setText_->showWithText(onCell ? grid.cell(grid.col(), grid.row()) : QString());
    } else {
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    }
    if (editor->isEnabled())
        editor->setFocus();
}

void GridCommands::ObtainCurrentRowAndColumnValues()
{
    if (SheetView* view = window_.activeSheetView()) {
        mainGridState().t_ActiveRow = view->grid().row();
        mainGridState().t_ActiveColumn = view->grid().col();
    }
}

}  // namespace korvel
