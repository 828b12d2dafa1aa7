/*
 * Holds the main window's command tables: rows for the two tool bars, the main menu, the pop-up
 * menus and key-only actions, plus the lists that place them. declareMainWindowCommands turns each
 * row into a CommandSpec and declares it. It then sets the help button's text, adds the usage-hint
 * commands and shows or hides the browser tools. buildMainWindowLayout must run after it, since it
 * looks each action up by name to fill menus and tool bars. The tool bars hand each button to the
 * registry for its right-button handlers. In a layout list "-" is a separator, and a hidden
 * command is left out of every menu and tool bar.
 */
#include "mainwindow/ui/command_table.h"

#include "mainwindow/ui/command_registry.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace korvel {

namespace {

using SP = QStyle::StandardPixmap;

// One command as the tables write it; the fields after hint have defaults, so a row lists only as
// many as it needs, in this order.
struct Row {
    const char* name;
    const char* caption;  // "" for a tool button: its hint is its caption
    const char* hint;     // "" for a menu item: its caption is its hint
    // Empty means no freedesktop icon name is looked up.
    const char* icon = "";
    // SP_CustomBase means no Qt standard picture; with an empty icon too, the action gets no icon
    // at all.
    SP fallback = QStyle::SP_CustomBase;
    // Empty means the command runs its own handler; otherwise the name of the command it triggers.
    const char* forwardTo = "";
    QKeySequence key = {};
    // addItems skips a hidden command in every menu and tool bar list.
    bool hidden = false;
};

// Fills whichever of caption and hint is empty from the other. A tool-bar row with caption "" gets
// its hint as caption, and a menu row with hint "" gets its caption as hint. When both are empty,
// both stay empty, as for ToolButton60, which is set later. Names, icons and forward targets are
// read as Latin-1, the texts as UTF-8.
CommandSpec specOf(const Row& r)
{
    CommandSpec s;
    s.name = QString::fromLatin1(r.name);
    s.hint = QString::fromUtf8(*r.hint ? r.hint : r.caption);
    s.caption = QString::fromUtf8(*r.caption ? r.caption : r.hint);
    s.icon = QString::fromLatin1(r.icon);
    s.fallback = r.fallback;
    s.forwardTo = QString::fromLatin1(r.forwardTo);
    s.shortcut = r.key;
    s.hidden = r.hidden;
    return s;
}

// Hints of several lines.
const char* const kHint17 =
    "Поиск по таблице (Ctrl+F)\nПоиск в выбранном столбце (Ctrl+D)\n\nМульти поиск - правый клик!";
// In each hint of several lines, declare keeps only the part before the first newline as the
// status tip; for kHint35 the status bar shows just the select-all line, not the right-click note.
const char* const kHint35 = "Выделить всю таблицу (Ctrl+A)\n\nВыделить выбранные строки целиком - правый клик!";
const char* const kHint29 = "Спарсить картинки из Google Images или Яндекс Картинки\n"
                            "Выберите ячейку нужного столбца и нажмите F1\n"
                            "Страниц справки у программы нет";
const char* const kHint33 = "Просмотрщик картинок таблиц CSV\nВыберите ячейку нужного столбца и нажмите F3";
// Used twice: hint60 appends all of them to the help button's tooltip, and the loop in
// declareMainWindowCommands declares the first four as UsageHint1 to UsageHint4.
const char* const kUsageHints[] = {
    "Для уменьшения или увеличения ширины всех столбцов крутите колесико мыши с зажатым Ctrl",
    "Для скроллинга в стороны крутите колесико мыши с зажатым Shift",
    "Для редактирования ячейки выполните двойной клик или нажмите Enter",
    "Для скроллинга на 1 ячейку нажимайте стрелки с зажатым Ctrl, для скроллинга в концы таблицы нажимайте "
    "стрелки с зажатым Shift+Ctrl",
};

// The help button's tooltip: a fixed heading, then each usage hint on its own line.
QString hint60()
{
    QString text = QStringLiteral("Справка: у программы нет сайта и страниц справки\n\nПодсказки по управлению:");
    for (const char* line : kUsageHints)
        text += u'\n' + QString::fromUtf8(line);
    return text;
}

// Tool-bar rows carry their text as hint with caption "", so specOf copies it into the caption
// too. A sixth field names a forward target: ToolButton1 runs N3, ToolButton3 runs CSV2,
// ToolButton11 runs CSV1GB1 and ToolButton61 runs CSV5. The other buttons here need handlers bound
// under their own names.
const Row kToolBar1[] = {
    {"ToolButton1", "", "Загрузить один или несколько CSV", "document-open", QStyle::SP_DialogOpenButton, "N3"},
    {"ToolButton2", "", "Сохранить CSV", "document-save", QStyle::SP_DialogSaveButton},
    {"ToolButton3", "", "Параметры загрузки/сохранения CSV", "document-properties", QStyle::SP_FileDialogDetailedView,
     "CSV2"},
    {"ToolButton8", "", "Создать новый файл", "document-new", QStyle::SP_FileIcon},
    {"ToolButton10", "", "Закрыть файл", "window-close", QStyle::SP_DialogCloseButton},
    {"ToolButton11", "", "Разделить большой CSV (более 1GB) на несколько", "edit-cut", QStyle::SP_DriveHDIcon,
     "CSV1GB1"},
    {"ToolButton19", "", "Разбить открытый CSV на несколько файлов (по названиям рубрик)", "folder-new",
     QStyle::SP_FileDialogNewFolder},
    {"ToolButton20", "", "Объединить несколько CSV файлов в один", "insert-object", QStyle::SP_FileDialogStart},
    {"ToolButton32", "", "Массовая обработка CSV файлов", "system-run", QStyle::SP_MediaPlay},
    {"ToolButton16", "", "Функции поиск-замены", "edit-find-replace", QStyle::SP_FileDialogContentsView},
    {"ToolButton17", "", kHint17, "edit-find", QStyle::SP_FileDialogContentsView},
    {"ToolButton7", "", "Пересчет цен и чисел", "accessories-calculator", QStyle::SP_ComputerIcon},
    {"ToolButton21", "", "Генерация ID", "contact-new", QStyle::SP_FileDialogInfoView},
    {"ToolButton23", "", "Обработка данных PHP скриптом или Api", "utilities-terminal", QStyle::SP_CommandLink},
    {"ToolButton25", "", "Фильтрация строк", "system-search", QStyle::SP_FileDialogListView},
    {"ToolButton30", "", "Выполнить сортировку строк таблицы (Shift+Ctrl+Клик по нужному столбцу)",
     "view-sort-ascending", QStyle::SP_ArrowUp},
    {"ToolButton28", "", "Перестроить таблицу", "view-refresh", QStyle::SP_BrowserReload},
    {"ToolButton12", "", "Выполнить инверсию таблицы (преобразовать строки в столбцы, а столбцы в строки)",
     "object-rotate-right", QStyle::SP_BrowserReload},
    {"ToolButton6", "", "Дополнительные функции обработки CSV", "applications-utilities",
     QStyle::SP_FileDialogDetailedView},
    {"ToolButton18", "", "Скачать картинки на диск (с возможностью загрузки на FTP)", "emblem-downloads",
     QStyle::SP_ArrowDown},
    {"ToolButton24", "", "Переименование картинок", "insert-text", QStyle::SP_FileLinkIcon},
    {"ToolButton29", "", kHint29, "insert-image", QStyle::SP_DirLinkIcon},
    {"ToolButton33", "", kHint33, "applications-graphics", QStyle::SP_DesktopIcon},
    {"ToolButton61", "", "Добавить данные из другой таблицы CSV (слияние)", "insert-link", QStyle::SP_ArrowRight,
     "CSV5"},
    {"ToolButton62", "", "CSV File Manager", "system-file-manager", QStyle::SP_DirIcon},
    {"ToolButton67", "", "Заметки", "accessories-text-editor", QStyle::SP_FileDialogInfoView},
    {"ToolButton31", "", "Webpage Preview", "web-browser", QStyle::SP_DriveNetIcon},
    {"ToolButton5", "", "Выразите идею по развитию функционала KORVEL", "emblem-favorite",
     QStyle::SP_MessageBoxQuestion},
    {"ToolButton14", "", "Отменить применение последней функции", "edit-undo", QStyle::SP_ArrowBack},
};

// A button that names a grid-menu command (ToolButton42 to N11, ToolButton39 to CtrlV1,
// ToolButton45 to N18 and so on) shares that command's handler and enabled state. ToolButton60 has
// an empty caption and hint, both set after declaration.
const Row kToolBar2[] = {
    {"ToolButton55", "",
     "Навигация по вкладкам и таблицам (левый клик для навигации по вкладкам, правый - для навигации по таблице)",
     "go-jump", QStyle::SP_ArrowRight},
    {"ToolButton34", "", "Информация о таблице (открыть/закрыть)", "dialog-information",
     QStyle::SP_MessageBoxInformation},
    {"ToolButton35", "", kHint35, "edit-select-all", QStyle::SP_DialogApplyButton, "N15"},
    {"ToolButton54", "", "Выделить таблицу без строки заголовка", "format-justify-fill", QStyle::SP_FileDialogListView},
    {"ToolButton36", "", "Выделить строку (Сtrl+Сlick по левому столбцу с номерами)", "format-justify-left",
     QStyle::SP_ArrowRight, "N16"},
    {"ToolButton37", "", "Выделить столбец", "format-justify-center", QStyle::SP_ArrowDown, "N17"},
    {"ToolButton38", "", "Выделить столбец без ячейки заголовка (Сtrl+Сlick по верхрей строке с номерами)",
     "format-justify-right", QStyle::SP_ArrowDown, "N84"},
    {"ToolButton42", "", "Копировать ячейки (Ctrl+C)", "edit-copy", QStyle::SP_FileIcon, "N11"},
    {"ToolButton44", "", "Вырезать ячейки (Ctrl+X)", "edit-cut", QStyle::SP_TrashIcon, "N12"},
    {"ToolButton39", "", "Вставить ячейки/текст в ячейку (Ctrl+V)", "edit-paste", QStyle::SP_DialogOkButton,
     "CtrlV1"},
    {"ToolButton51", "", "Очистить выделенные ячейки (Del)", "edit-delete", QStyle::SP_DialogResetButton, "N13"},
    {"ToolButton58", "", "Умное копирование (правый клик для настройки)", "emblem-documents",
     QStyle::SP_FileDialogDetailedView},
    {"ToolButton43", "", "Копировать текст выделенных ячеек", "insert-text", QStyle::SP_FileIcon, "N58"},
    {"ToolButton40", "", "Вставить многострочный текст в разные ячейки столбца", "format-indent-more",
     QStyle::SP_ArrowDown, "N82"},
    {"ToolButton41", "", "Вставить одно и то же значение во все выделенные ячейки (shift+ctrl+v)",
     "format-indent-less", QStyle::SP_DialogOkButton, "N777"},
    {"ToolButton53", "", "отметка/маркировка строк (Ctrl+Click)", "emblem-important", QStyle::SP_DialogApplyButton,
     "N59"},
    {"ToolButton45", "", "Вставить столбец левее выбранного", "go-first", QStyle::SP_MediaSkipBackward, "N18"},
    {"ToolButton46", "", "Вставить столбец правее выбранного", "go-last", QStyle::SP_MediaSkipForward, "N19"},
    {"ToolButton47", "", "Вставить строку выше выбранной", "go-top", QStyle::SP_ArrowUp, "N20"},
    {"ToolButton48", "", "Вставить строку ниже выбранной", "go-bottom", QStyle::SP_ArrowDown, "N21"},
    {"ToolButton49", "", "Удалить выбранный столбец", "list-remove", QStyle::SP_DialogDiscardButton, "N24"},
    {"ToolButton50", "", "Удалить выбранную строку", "process-stop", QStyle::SP_DialogCancelButton, "N25"},
    {"ToolButton52", "", "Функции подсчета", "accessories-calculator", QStyle::SP_ComputerIcon},
    {"ToolButton68", "",
     "Посчитать и показать заполненность столбцов таблицы (правый клик для скрытия информации)", "zoom-fit-best",
     QStyle::SP_FileDialogInfoView},
    {"ToolButton70", "",
     "Залить цветом выбранные ячейки (правый клик для сброса заливки в выделенной области)",
     "preferences-desktop-theme", QStyle::SP_DialogApplyButton},
    {"ToolButton72", "", "Карта заполненности таблицы", "preferences-desktop-display", QStyle::SP_DesktopIcon},
    {"ToolButton69", "", "Выделить следующую пустую ячейку в столбце", "go-down", QStyle::SP_ArrowDown},
    {"ToolButton57", "", "Выделить следующую не пустую ячейку в столбце (Alt+Стрелка вниз)", "go-jump",
     QStyle::SP_ArrowDown},
    {"ToolButton64", "", "Свернуть выбранные столбцы", "zoom-out", QStyle::SP_ArrowLeft},
    {"ToolButton65", "", "Развернуть выбранные столбцы", "zoom-in", QStyle::SP_ArrowRight},
    {"ToolButton66", "", "Авторазмер выбранных столбцов", "zoom-original", QStyle::SP_TitleBarMaxButton},
    {"ToolButton60", "", "", "help-browser", QStyle::SP_DialogHelpButton},  // its hint is made below
};

// "&" marks the mnemonic letter of an item. CSV4 forwards to ToolButton2, which is declared later;
// declare links them when ToolButton2 arrives. N63 is hidden, so its place in the File menu list
// is skipped.
const Row kMainMenu[] = {
    {"N3", "&Загрузить CSV", "", "document-open", QStyle::SP_DialogOpenButton},
    {"N90", "Загрузить CSV (с указанием разделителей)", ""},
    {"CSV4", "Сохранить CSV", "", "document-save", QStyle::SP_DialogSaveButton, "ToolButton2"},
    {"N7", "Сохранить CSV как...", "", "document-save-as"},
    {"N91", "Сохранить CSV как... (с указанием разделителей)", ""},
    {"N85", "Открыть активную таблицу в проводнике", "", "system-file-manager"},
    {"N8", "Импортировать XLSX", "", "x-office-spreadsheet"},
    {"N63", "Экспортировать в XLSX", "", "", QStyle::SP_CustomBase, "", {}, true},
    {"CSV2", "&Параметры загрузки/сохранения CSV", "", "document-properties"},
    {"N43", "Загрузить проект", "", "document-open-recent"},
    {"N44", "Сохранить проект", ""},
    {"N45", "Сбросить все настройки", "", "document-revert"},
    {"N56", "Ассоциировать CSV файлы с программой", ""},
    {"N38", "&Пронумеровать столбцы и строки", ""},
    {"N79", "0 фиксированных строк", ""},
    {"N80", "1 фиксированная строка", ""},
    {"N210", "2 фиксированные строки", ""},
    {"N42", "Автоматор", "", "system-run"},
    {"CSV5", "Добавить данные из другой таблицы CSV (слияние)", "", "insert-link"},
    {"CSV1", "&Сравнить два CSV", ""},
    {"CSV1GB1", "Разбить большой CSV (более 1GB)", "", "edit-cut"},
    {"N10", "Преобразовать CSV<>XLSX", ""},
    {"N116", "Поиск и удаление неявных дублей", ""},
    {"N118", "Подсветка меньших значений", ""},
    {"N109", "Настройка функции ASC", "", "preferences-system"},
    {"N61", "Сайт программы и справка", "", "help-contents"},
    {"N6", "&О программе", "", "help-about"},
};

// Plain items, each listed in PopupMenu1, which drops down from ToolButton6.
const Row kTableFunctionsMenu[] = {
    {"CSV3", "Добавить текст в ячейки", ""},
    {"N39", "Удалить пустоты в ячейках", ""},
    {"N40", "Удалить дубли в ячейках", ""},
    {"N47", "Очистка последовательных повторов в столбце", ""},
    {"N48", "Объединение строк", ""},
    {"N49", "Размножение строк", ""},
    {"N50", "Удаление дублей строк/Подсветка дублей", ""},
    {"N51", "Объединить указанные столбцы", ""},
    {"N62", "Объединить столбцы с одинаковыми именами", ""},
    {"N52", "Разбить столбец", ""},
    {"N53", "Генерация названий столбцов", ""},
    {"N54", "Удаление пустых столбцов", ""},
    {"N64", "Преобразовать HTML в текст", ""},
    {"N65", "Удалить указанные теги", ""},
    {"N81", "Генерация описаний", ""},
    {"GROUP1", "Генератор [GROUP]", ""},
    {"N104", "Извлечь SKU/ID", ""},
    {"N105", "Обработка наименований товаров", ""},
    {"N113", "Кодирование и другие преобразования", ""},
    {"N114", "Характеристики из столбцов в HTML таблицу", ""},
    {"N115", "Извлечь цвет", ""},
};

// Rows marked hidden (N11, N12, CtrlV1, N13, N777, N15, N16, N17, N18, N20, N21, N112) stay out of
// PopupMenu2. Each of them except N112 has a tool-bar button in kToolBar2 that forwards to it.
const Row kGridMenu[] = {
    {"N11", "Копировать ячейки (Ctrl+C)", "", "edit-copy", QStyle::SP_CustomBase, "", {}, true},
    {"N12", "Вырезать ячейки (Ctrl+X)", "", "edit-cut", QStyle::SP_CustomBase, "", {}, true},
    {"CtrlV1", "Вставить ячейки/текст в ячейку (Ctrl+V)", "", "edit-paste", QStyle::SP_CustomBase, "", {}, true},
    {"N13", "Очистить выделенные ячейки (Del)", "", "edit-delete", QStyle::SP_CustomBase, "", {}, true},
    {"N58", "Копировать текст выделенных ячеек", "", "edit-copy"},
    {"N103", "Копировать текст выбранного столбца (без ячейки заголовка)", ""},
    {"N82", "Вставить многострочный текст в разные ячейки столбца", "", "edit-paste"},
    {"N777", "Вставить одно и то же значение во все выделенные ячейки (Shift+Ctrl+V)", "", "", QStyle::SP_CustomBase,
     "", {}, true},
    {"N15", "Выделить таблицу (Ctrl+A)", "", "edit-select-all", QStyle::SP_CustomBase, "", {}, true},
    {"N16", "Выделить строку (Сtrl+Сlick по левому столбцу с номерами)", "", "", QStyle::SP_CustomBase, "", {}, true},
    {"N17", "Выделить столбец (Сtrl+Сlick по верхрей строке с номерами)", "", "", QStyle::SP_CustomBase, "", {}, true},
    {"N84", "Выделить столбец без ячейки заголовка (Ctrl+Click по верхней строке с нумерацией)", ""},
    {"N18", "Вставить столбец левее выбранного", "", "go-first", QStyle::SP_CustomBase, "", {}, true},
    {"N19", "Вставить столбец правее выбранного", "", "go-last"},
    {"N20", "Вставить строку выше выбранной", "", "go-top", QStyle::SP_CustomBase, "", {}, true},
    {"N21", "Вставить строку ниже выбранной", "", "go-bottom", QStyle::SP_CustomBase, "", {}, true},
    {"N24", "Удалить выбранный столбец", "", "list-remove"},
    {"N25", "Удалить выбранную строку", "", "process-stop"},
    {"N59", "Выбрать несколько строк для удаления (Ctrl+Click по строкам)", "", "emblem-important"},
    {"N106", "Создать дубликат столбца", ""},
    {"N28", "Скопировать содержимое столбца в соседний (правый)", ""},
    {"N87", "Скопировать содержимое столбца в соседний (правый, не копируя пустые ячейки)", ""},
    {"N29", "Скопировать содержимое столбца в соседний (правый) без замены содержимого", ""},
    {"N30", "Оставить в столбце правее только те ячейки, которые не пустые в выбранном", ""},
    {"N32", "Сортировка столбцов в алфавитном порядке (правее выбранного)", "", "view-sort-ascending"},
    {"N107", "Автоширина всех столбцов таблицы", "", "zoom-fit-best"},
    {"N112", "Удалить пустые строки под таблицей", "", "", QStyle::SP_CustomBase, "", {}, true},
};

// The counts fill PopupMenu4 and the navigation rows PopupMenu5; N66 is in none of the layout
// lists here.
const Row kOtherMenus[] = {
    // Quick pastes (the snippet items N68 ... N77 are made by the quick pastes themselves).
    {"N66", "Настроить быструю вставку", "", "preferences-other"},
    // Counts.
    {"N88", "Посчитать сумму чисел в выделенных ячейках", ""},
    {"N89", "Посчитать количество не пустых и пустых выделенных ячеек", ""},
    {"N102", "Посчитать частотность слов в выделенных ячейках", ""},
    {"N111", "Открыть калькулятор Windows", "", "accessories-calculator"},
    // Navigation.
    {"N92", "Верх-лево", ""},
    {"N93", "Верх", ""},
    {"N94", "Верх-право", ""},
    {"N95", "Лево", ""},
    {"N96", "Право", ""},
    {"N97", "Низ-лево", ""},
    {"N98", "Низ", ""},
    {"N99", "Низ-право", ""},
};

// Key actions: no control shows them, their keys reach them.
const Row kKeyActions[] = {
    {"CtrlO", "CtrlO", "", "", QStyle::SP_CustomBase, "ToolButton1", QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"CtrlS", "CtrlS", "", "", QStyle::SP_CustomBase, "ToolButton2", QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"CtrlF", "CtrlF", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::CTRL | Qt::Key_F)},
    {"CtrlD", "CtrlD", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::CTRL | Qt::Key_D)},
    {"F1", "F1", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::Key_F1)},
    {"F3_F37", "F3_F37", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::Key_F3)},
    {"ActionF2", "ActionF2", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::Key_F2)},
    {"Action3", "Action3", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::Key_F6)},
    {"Action2", "Action2", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::Key_F7)},
    {"Action1", "Action1", ""},
    {"Esc", "Esc", "", "", QStyle::SP_CustomBase, "", QKeySequence(Qt::Key_Escape)},
};

// Layout lists; "-" is a separator.
const char* const kToolBar1Layout[] = {
    "ToolButton1",  "ToolButton2",  "ToolButton3",  "ToolButton8",  "ToolButton10", "-",            "ToolButton11",
    "ToolButton19", "ToolButton20", "ToolButton32", "-",            "ToolButton16", "ToolButton17", "ToolButton7",
    "ToolButton21", "ToolButton23", "ToolButton25", "ToolButton30", "ToolButton28", "ToolButton12", "ToolButton6",
    "-",            "ToolButton18", "ToolButton24", "ToolButton29", "ToolButton33", "-",            "ToolButton61",
    "ToolButton62", "ToolButton67", "ToolButton31", "ToolButton5",  "-",            "ToolButton14",
};
// A name not declared looks up to null in addItems and so is laid out as a separator, the same as
// "-".
const char* const kToolBar2Layout[] = {
    "ToolButton55", "ToolButton34", "-",            "ToolButton35", "ToolButton54", "ToolButton36", "ToolButton37",
    "ToolButton38", "-",            "ToolButton42", "ToolButton44", "ToolButton39", "ToolButton51", "ToolButton58",
    "ToolButton43", "ToolButton40", "ToolButton41", "-",            "ToolButton53", "-",            "ToolButton45",
    "ToolButton46", "ToolButton47", "ToolButton48", "ToolButton49", "ToolButton50", "-",            "ToolButton52",
    "ToolButton68", "ToolButton70", "ToolButton72", "ToolButton69", "ToolButton57", "-",            "ToolButton64",
    "ToolButton65", "ToolButton66", "-",            "ToolButton60",
};

// name becomes the menu's object name, by which CommandRegistry::menu finds it; title is empty for
// pop-ups.
struct MenuLayout {
    const char* name;
    const char* title;
    std::initializer_list<const char*> items;
};

// The menu bar's menus, left to right in this order.
const MenuLayout kMainMenuLayout[] = {
    {"N1", "&Файл", {"N3", "N90", "-", "CSV4", "N7", "N91", "-", "N85", "-", "N8", "N63", "-", "CSV2", "-", "N43",
                      "N44", "N45", "-", "N56"}},
    {"N2", "&Отображение", {"N38", "-", "N79", "N80", "N210"}},
    {"N4", "&Инструменты", {"N42", "-", "CSV5", "CSV1", "CSV1GB1", "N10", "-", "N116"}},
    {"N117", "&Доп функции", {"N118"}},
    {"N108", "&Настройка", {"N109"}},
    {"N5", "&Справка", {"N61", "-", "N6"}},
};

// Pop-ups have no title. PopupMenu1 and PopupMenu4 are attached to tool buttons in
// buildMainWindowLayout.
const MenuLayout kPopupLayout[] = {
    {"PopupMenu1", "", {"CSV3", "N39", "N40", "N47", "N48", "N49", "N50", "N51", "N62", "N52", "N53", "N54", "N64",
                        "N65", "N81", "GROUP1", "N104", "N105", "N113", "N114", "N115"}},
    {"PopupMenu2", "", {"N11", "N12", "CtrlV1", "N13", "N58", "N103", "N82", "N777", "-", "N15", "N16", "N17", "N84",
                        "-", "N18", "N19", "N20", "N21", "N24", "N25", "-", "N59", "-", "N106", "N28", "N87", "N29",
                        "N30", "-", "N32", "N107", "N112", "-", "UsageHint1", "UsageHint2", "UsageHint3",
                        "UsageHint4"}},
    {"PopupMenu4", "", {"N88", "N89", "N102", "-", "N111"}},
    {"PopupMenu5", "", {"N92", "N93", "N94", "-", "N95", "N96", "-", "N97", "N98", "N99"}},
};

// Shared by menus and tool bars. For each name, "-" or an undeclared name gives a separator, a
// hidden command is skipped, and any other command is added as its action. A separator is made
// only for a QMenu or QToolBar target; on any other widget it is dropped.
template <typename Names>
void addItems(QWidget* target, CommandRegistry& registry, const Names& names)
{
    for (const char* name : names) {
        QAction* action = std::string_view(name) == "-" ? nullptr : registry.action(QString::fromLatin1(name));
        // A hidden item is reached through its tool button or key only: it is in no menu.
        if (action && registry.definition(action->objectName())->hidden)
            continue;
        if (!action) {
            if (auto* menu = qobject_cast<QMenu*>(target))
                menu->addSeparator();
            else if (auto* bar = qobject_cast<QToolBar*>(target))
                bar->addSeparator();
            continue;
        }
        // The action is shared, not copied: its text, icon, visibility and enabled state show in
        // every place it is added.
        target->addAction(action);
    }
}

// A tool bar named `name`, titled `title` (the user sees the title where Qt lists tool bars).
template <typename Names>
QToolBar* makeToolBar(QMainWindow& window, CommandRegistry& registry, const QString& name, const QString& title,
                      const Names& names)
{
    auto* bar = new QToolBar(title, &window);
    bar->setObjectName(name);
    // Neither movable nor floatable: the bar stays in the top area where it is added.
    bar->setMovable(false);
    bar->setFloatable(false);
    // 24-pixel icons; buildMainWindowLayout shrinks the second bar to 20 afterwards.
    bar->setIconSize(QSize(24, 24));
    window.addToolBar(Qt::TopToolBarArea, bar);
    addItems(bar, registry, names);
    // QToolBar makes a tool button for each added action. The button takes the action's object
    // name and goes to the registry, which installs any right-button handler bound so far and
    // keeps the button for those bound later.
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setObjectName(action->objectName());
            registry.attachRightButtons(button, action->objectName());
        }
    }
    return bar;
}

}  // namespace

// declare links a forward whichever side comes first (CSV4 is declared before ToolButton2, its
// target), so the order of these calls sets the order of names() and of the window's actions.
void declareMainWindowCommands(CommandRegistry& registry, bool browserTools)
{
    auto declareAll = [&registry](const Row* begin, const Row* end) {
        for (const Row* r = begin; r != end; ++r)
            registry.declare(specOf(*r));
    };
    // Commands before the controls that forward to them.
    declareAll(std::begin(kMainMenu), std::end(kMainMenu));
    declareAll(std::begin(kTableFunctionsMenu), std::end(kTableFunctionsMenu));
    declareAll(std::begin(kGridMenu), std::end(kGridMenu));
    declareAll(std::begin(kOtherMenus), std::end(kOtherMenus));
    declareAll(std::begin(kToolBar1), std::end(kToolBar1));
    declareAll(std::begin(kToolBar2), std::end(kToolBar2));
    // Key actions take their name as caption and have no icon. CtrlO and CtrlS forward to
    // ToolButton1 and ToolButton2, so Ctrl+O reaches N3 through the chain CtrlO, ToolButton1, N3
    // that commandOf follows. Action1 has no key, and no key action is in a layout list.
    declareAll(std::begin(kKeyActions), std::end(kKeyActions));

    // ToolButton60's row has an empty caption and hint, so both are set here: the tooltip is the
    // whole hint60 text and the action text its first line. The status tip declare made from the
    // empty hint stays empty.
    registry.action(QStringLiteral("ToolButton60"))->setToolTip(hint60());
    registry.action(QStringLiteral("ToolButton60"))->setText(hint60().section(u'\n', 0, 0));

    // The usage hints at the end of the grid menu: shown, never run.
    for (int i = 0; i < 4; ++i) {
        CommandSpec s;
        // The names UsageHint1 to UsageHint4 are the ones listed at the end of PopupMenu2.
        s.name = QStringLiteral("UsageHint%1").arg(i + 1);
        s.caption = QString::fromUtf8(kUsageHints[i]);
        s.hint = s.caption;
        s.hidden = true;
        registry.declare(s);
    }

    // When browserTools is false these two actions are invisible, which hides their tool buttons;
    // the commands stay declared and can still be bound.
    for (const char* name : {"ToolButton29", "ToolButton31"})
        registry.action(QString::fromLatin1(name))->setVisible(browserTools);
}

// Needs declareMainWindowCommands first, since every item is found by name. Menus are built before
// the tool bars, so attachMenu can find PopupMenu1 and PopupMenu4 by name.
void buildMainWindowLayout(QMainWindow& window, CommandRegistry& registry)
{
    for (const MenuLayout& m : kMainMenuLayout) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(m.title));
        menu->setObjectName(QString::fromLatin1(m.name));
        // Items show their tooltip on hover; for a menu row that tooltip is its caption, since
        // specOf fills the empty hint from it.
        menu->setToolTipsVisible(true);
        addItems(menu, registry, m.items);
        registry.addMenu(menu);
    }
    for (const MenuLayout& m : kPopupLayout) {
        // Parented to the window and kept in the registry by object name; a pop-up shows only when
        // a button or other code opens it.
        auto* menu = new QMenu(&window);
        menu->setObjectName(QString::fromLatin1(m.name));
        addItems(menu, registry, m.items);
        registry.addMenu(menu);
    }

    QToolBar* bar1 = makeToolBar(window, registry, QStringLiteral("ToolBar1"), QStringLiteral("Файлы и инструменты"),
                                 kToolBar1Layout);
    // Puts the second tool bar on its own row below the first.
    window.addToolBarBreak();
    QToolBar* bar2 = makeToolBar(window, registry, QStringLiteral("ToolBar2"), QStringLiteral("Команды таблицы"),
                                 kToolBar2Layout);
    // Smaller icons than the first bar's 24 pixels.
    bar2->setIconSize(QSize(20, 20));

    // The table functions drop down from their button; the counts open from theirs.
    auto attachMenu = [&registry](QToolBar* bar, const char* button, const char* menu,
                                  QToolButton::ToolButtonPopupMode mode) {
        QAction* action = registry.action(QString::fromLatin1(button));
        // If the action is not on that bar, widgetForAction gives null and nothing is attached.
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            b->setMenu(registry.menu(QString::fromLatin1(menu)));
            b->setPopupMode(mode);
        }
    };
    // MenuButtonPopup: a click on the button triggers ToolButton6's action and its arrow opens
    // PopupMenu1. InstantPopup: any press on ToolButton52 opens PopupMenu4 and does not trigger
    // the button's own action.
    attachMenu(bar1, "ToolButton6", "PopupMenu1", QToolButton::MenuButtonPopup);
    attachMenu(bar2, "ToolButton52", "PopupMenu4", QToolButton::InstantPopup);
}

}  // namespace korvel
