/*
 * Builds the 21 pages of the table-functions tab control, one per entry of kPages, each a widget
 * with a vertical layout of named controls. The build order must follow the table's order: addPage
 * appends a tab, so the n-th page built becomes tab n - 1, and the window treats the current tab
 * index plus one as the function to run. Small builders make named labels, edits, check boxes,
 * link labels and memos, and Page stacks them in rows. Apart from the help links, the pages hold
 * no behaviour: the window finds controls by object name, wires the other links and reads the
 * values when a function runs.
 */
#include "tablefuncs/ui/table_function_pages.h"

#include "workbook/ui/clickable_label.h"
#include "workbook/ui/named.h"
#include "workbook/maker_site.h"
#include "workbook/ui/control_helpers.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

namespace korvel {

namespace {

// One entry per function, in function order, so entry n - 1 belongs to function n. Object names
// stop following the function number after 8: function 9 is TabSheet12 and function 10 is
// TabSheet9. Code must therefore reach a page through this table and must not build the name from
// the number. The third field is the main window's menu item for the page.
constexpr TableFunctionPage kPages[kTableFunctionCount] = {
    {"TabSheet1", "Добавить текст в ячейки", "CSV3"},
    {"TabSheet2", "Удалить пустоты в ячейках", "N39"},
    {"TabSheet3", "Удалить дубли в ячейках", "N40"},
    {"TabSheet4", "Очистка последовательных повторов в столбце", "N47"},
    {"TabSheet5", "Объединение строк", "N48"},
    {"TabSheet6", "Размножение строк", "N49"},
    {"TabSheet7", "Удаление дублей строк/Подсветка дублей", "N50"},
    {"TabSheet8", "Объединить указанные столбцы", "N51"},
    {"TabSheet12", "Объединить столбцы с одинаковыми именами", "N62"},
    {"TabSheet9", "Разбить столбец", "N52"},
    {"TabSheet10", "Генерация названий столбцов", "N53"},
    {"TabSheet11", "Удаление пустых столбцов", "N54"},
    {"TabSheet13", "Преобразовать HTML в текст", "N64"},
    {"TabSheet14", "Удалить указанные теги", "N65"},
    {"TabSheet15", "Генерация описаний", "N81"},
    {"TabSheet16", "Генератор [GROUP]", "GROUP1"},
    {"TabSheet17", "Извлечь SKU/ID", "N104"},
    {"TabSheet18", "Обработка наименований товаров", "N105"},
    {"TabSheet19", "Кодирование и другие преобразования", "N113"},
    {"TabSheet20", "Характеристики из столбцов в таблицу HTML", "N114"},
    {"TabSheet21", "Извлечение цвета", "N115"},
};

// The default word list for the colour-extraction page, with one entry per memo line once
// defaultColourWords joins them. Some entries carry a second form after a '|'. This file only
// joins the strings and gives that form no meaning.
const char* const kColourWords[] = {
    "шимо светлый белый|шимо светлый/белый", "ясень шимо светлый", "слоновая кость белый|слоновая кость/белый",
    "шимо темный белый|шимо темный/белый", "слоновая кость", "бодега светлый", "венге белый|венге/белый",
    "белый серый|белый/серый", "венге бежевый|венге/бежевый", "слон кость|слоновая кость", "натуральный лак",
    "белый зеленый", "белый оранжевый", "венге", "касцина", "графит", "орех", "клен", "зеленый", "зеленая", "green",
    "хаки", "бирюзовый", "бирюзовая", "красный", "красная", "red", "коралловый", "синий", "синяя", "blue", "голубой",
    "голубая", "оранжевый", "оранжевая", "orange", "серый", "серебристый", "серая", "серебристая", "gray", "антрацит",
    "фиолетовый", "фиолетовая", "purple", "белый", "белая|белый", "белое|белый", "белые|белый", "золотой",
    "золотистый", "желтый", "желтая", "золотистая", "yellow|желтый", "коричневый", "шоколадный", "коричневая",
    "шоколадная", "brown", "розовый", "розовая", "пурпурный", "пурпурная", "лиловый", "лиловая", "pink|розовый",
    "многоцветный", "многоцветная", "разноцветный", "разноцветная", "бежевый", "бежевая", "оливковый", "оливковая",
    "white|белый", "черный", "черная|черный", "черное|черный", "черные|черный", "black|черный", "grey|серый",
    "темный", "ivory", "индиго", "капучино", "шоколад", "натуральный",
};

// Small builders; every control gets its name.
QLabel* label(QWidget* page, const char* name, const QString& text)
{
    // The page is the parent, so the label is deleted with the page; the layout it joins later
    // only positions it.
    return named(new QLabel(text, page), name);
}

QLineEdit* edit(QWidget* page, const char* name, const QString& text)
{
    // Starts with the given text; pages pass an empty QString for fields with no default, which
    // the window's stored settings may fill.
    return named(new QLineEdit(text, page), name);
}

QCheckBox* check(QWidget* page, const char* name, const QString& caption, bool on)
{
    // The checked state is set after construction, so each page passes its own default, and the
    // window's stored settings can replace it for the bound boxes.
    auto* c = named(new QCheckBox(caption, page), name);
    c->setChecked(on);
    return c;
}

// A label that acts as a link; the window connects what it does.
ClickableLabel* linkLabel(QWidget* page, const char* name, const QString& caption)
{
    auto* l = named(new ClickableLabel(caption, page), name);
    // Only a style sheet makes the label look like a link; clicks come from
    // ClickableLabel::clicked, which the caller or the window connects.
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    return l;
}

// A label that asks for the function's help.
QWidget* helpLabel(QWidget* page, const char* name, const QString& caption)
{
    auto* l = linkLabel(page, name, caption);
    // The label is also the connection's context object, so the connection ends when the label is
    // deleted.
    QObject::connect(l, &ClickableLabel::clicked, l, &sayNoHelpPages);
    return l;
}

QPushButton* helpButton(QWidget* page, const char* name)
{
    // The same help action as helpLabel, shown as a push button; the SKU, characteristics and
    // colour pages use it.
    auto* b = named(new QPushButton(QStringLiteral("Справка"), page), name);
    QObject::connect(b, &QPushButton::clicked, b, &sayNoHelpPages);
    return b;
}

// A page laid out as rows of controls.
struct Page {
    QWidget* widget;
    QVBoxLayout* layout;

    void row(std::initializer_list<QWidget*> widgets)
    {
        // Each row gets a fresh horizontal layout, which the page layout takes over when it is
        // added.
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w);
        // The trailing stretch keeps the row's controls packed at the left edge instead of spread
        // across the page width.
        line->addStretch();
        layout->addLayout(line);
    }
    // A control on a line of its own; a caption there wraps with the page's width.
    void add(QWidget* w, int stretch = 0)
    {
        // Only QLabel captions are made to wrap; any other widget goes in unchanged. Pages pass a
        // stretch of 1 for memos, the template editor and lists so that they take the page's spare
        // height.
        if (auto* caption = qobject_cast<QLabel*>(w))
            caption->setWordWrap(true);
        layout->addWidget(w, stretch);
    }
};

// Takes a 1-based function number, looks up its entry and appends a tab for it. The tab's index is
// its position in call order, so callers must add pages in ascending function number, and function
// must lie in 1..kTableFunctionCount.
Page addPage(QTabWidget* pages, int function)
{
    const TableFunctionPage& p = kPages[function - 1];
    auto* widget = named(new QWidget(pages), p.tabSheet);
    auto* layout = new QVBoxLayout(widget);
    // Captions are UTF-8 literals; fromUtf8 keeps their Cyrillic text intact in the tab title.
    pages->addTab(widget, QString::fromUtf8(p.caption));
    return {widget, layout};
}

QPlainTextEdit* memo(QWidget* page, const char* name, const QString& text)
{
    auto* m = named(new QPlainTextEdit(text, page), name);
    // With wrapping off, each entry of a tag, rule or word list stays on one visual line, matching
    // one entry per text line.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Functions 1 to 4: text added to cells, trimming, duplicates inside a cell and consecutive
// repeats in a column.
void buildCellTextPages(QTabWidget* pages)
{
    Page p1 = addPage(pages, 1);
    // A tooltip shared by both edits: the text {br} in them stands for a line break in what is
    // added.
    const QString brHint = QStringLiteral("{br} для обозначения символа переноса строки");
    auto* edit1 = edit(p1.widget, "Edit1", {});
    auto* edit2 = edit(p1.widget, "Edit2", {});
    edit1->setToolTip(brHint);
    edit2->setToolTip(brHint);
    p1.row({label(p1.widget, "", QStringLiteral("Текст в начало ячейки")), edit1,
            label(p1.widget, "", QStringLiteral("Текст в конец ячейки")), edit2});
    auto* random = check(p1.widget, "CheckBox4", QStringLiteral("{...}"), false);
    random->setToolTip(QStringLiteral("Включить функцию вставки случайного слова (вставьте выражения в фигурные скобки и "
                                      "разделите их символом вертикальной черты)"));
    // Three unnamed-mode check boxes plus the {...} random-word box, all off by default; the
    // window reads all four for function 1.
    p1.row({check(p1.widget, "CheckBox1", QStringLiteral("Только в пустые"), false),
            check(p1.widget, "CheckBox2", QStringLiteral("И в пустые"), false),
            check(p1.widget, "CheckBox3", QStringLiteral("Обработать всю таблицу"), false), random});
    // The final stretch keeps the rows at the top of the page when the window is taller than they
    // need.
    p1.layout->addStretch();

    Page p2 = addPage(pages, 2);
    p2.add(check(p2.widget, "CheckBox5", QStringLiteral("Обработать всю таблицу"), true));
    auto* trim = named(new QRadioButton(QStringLiteral("Удалить переносы строк, знаки табуляции и пробелы в начале и в "
                                                       "конце каждой ячейки"),
                                        p2.widget),
                       "RadioButton1");
    // The only mode on its page, checked when built; the window trims only while it is checked.
    trim->setChecked(true);
    p2.add(trim);
    p2.layout->addStretch();

    Page p3 = addPage(pages, 3);
    // Both separators default to a comma, so by default values are split and rejoined with the
    // same character.
    p3.row({label(p3.widget, "", QStringLiteral("Разделитель значений в ячейке")),
            edit(p3.widget, "Edit11", QStringLiteral(",")),
            label(p3.widget, "", QStringLiteral("Разделитель после обработки")),
            edit(p3.widget, "Edit12", QStringLiteral(","))});
    p3.layout->addStretch();

    Page p4 = addPage(pages, 4);
    p4.add(helpLabel(p4.widget, "Label3",
                     QStringLiteral("Функция очистит последоватально идущие повторы ячеек в столбце (клик для справки)")));
    p4.layout->addStretch();
}

// Functions 5 and 6; both take their key column from the header's column box, which their captions
// point to.
void buildRowPages(QTabWidget* pages)
{
    Page p5 = addPage(pages, 5);
    p5.add(label(p5.widget, "Label4",
                 QStringLiteral("В поле с номером столбца (выше) укажите ключевой столбец для сопоставления строк")));
    // The tooltip shows the accepted form: a comma list that may hold ranges such as 5-7.
    auto* edit3 = edit(p5.widget, "Edit3", {});
    edit3->setToolTip(QStringLiteral("если нужно объединить данные и в других столбцах, перечислите их номера здесь через "
                                     "запятую (также, через запятую, можно указывать и диапазоны, например: 5-7)"));
    p5.row({label(p5.widget, "Label5", QStringLiteral("В поле ниже укажите номер столбца в котором нужно объединить данные")),
            spinBox(p5.widget, "SpinEdit3", 1, 1000000000, 2), edit3});
    p5.row({label(p5.widget, "Label6", QStringLiteral("Чем отделять добавляемые в ячейку данные")),
            edit(p5.widget, "Edit4", QStringLiteral(",")),
            helpLabel(p5.widget, "Label7", QStringLiteral("Справка по функции"))});
    p5.layout->addStretch();

    Page p6 = addPage(pages, 6);
    p6.add(label(p6.widget, "Label8",
                 QStringLiteral("В поле с номером столбца (выше) укажите столбец в котором находятся значения, по которым "
                                "нужно размножить строки")));
    p6.row({label(p6.widget, "Label9", QStringLiteral("Чем разделены значения в ячейках")),
            edit(p6.widget, "Edit5", QStringLiteral(",")),
            helpLabel(p6.widget, "Label10", QStringLiteral("Справка по функции"))});
    p6.layout->addStretch();
}

// The duplicate page without its viewer, which the window adds.
void buildDuplicatePage(QTabWidget* pages)
{
    Page p7 = addPage(pages, 7);
    // Every control of this page lives in one container with zero margins, so the viewer the
    // window adds to the page can be placed against a single block.
    auto* columns = new QWidget(p7.widget);
    columns->setObjectName(QStringLiteral("TabSheet7Controls"));
    auto* layout = new QVBoxLayout(columns);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(columns, "Label11", QStringLiteral("Номер столбца для проверки на дубли указывается выше")));
    layout->addWidget(label(columns, "Label36",
                            QStringLiteral("Если нужно выполнять проверку сразу по нескольким ДОПОЛНИТЕЛЬНЫМ столбцам, то "
                                           "укажите их номера (через запятую) в текстовом поле ниже")));
    layout->addWidget(label(columns, "Label37",
                            QStringLiteral("Для ввода диапазона можно вводить не один номер столбца, а, например, 3-7")));
    // At its own width: the duplicate viewer takes the page from 12 pixels right of it.
    layout->addWidget(edit(columns, "Edit14", {}), 0, Qt::AlignLeft);
    // The three mode buttons share the parent `columns`, so Qt's auto-exclusivity allows only one
    // to be checked; simple removal is the default, and the window stores the three as one group.
    auto* simple = named(new QRadioButton(QStringLiteral("Удаление дублей (простое)"), columns), "RadioButton2");
    simple->setToolTip(QStringLiteral("Обычное сравнение строковых значений (работает быстро)"));
    simple->setChecked(true);
    auto* asc = named(new QRadioButton(QStringLiteral("Удаление дублей (ASC)"), columns), "RadioButton4");
    asc->setToolTip(QStringLiteral("Продвинутое сравнение строк со сложными алгоритмами (работает долго, ссылка на справку "
                                   "есть в опциях)"));
    auto* highlight = named(new QRadioButton(QStringLiteral("Подсветка дублей"), columns), "RadioButton3");
    auto* modes = new QHBoxLayout;
    modes->addWidget(simple);
    modes->addWidget(asc);
    modes->addWidget(highlight);
    modes->addStretch();
    layout->addLayout(modes);
    // Pre-replacement is off by default; its rules are edited through the Label60 link beside it.
    auto* preReplace = check(columns, "CheckBox10", QStringLiteral("Предварительная поиск-замена"), false);
    preReplace->setToolTip(QStringLiteral("Поиск-замена для каждого значения перед проверкой на дубли (действует на простое "
                                          "удаление дублей и на подсветку дублей)"));
    // Label60, Label52 and Label51 are bare links here; the window connects them to the key-rule
    // window, the title-comparison settings and copying the ASC log.
    auto* rules = linkLabel(columns, "Label60", QStringLiteral("Настроить"));
    rules->setToolTip(QStringLiteral("Прописать правила предварительной поиск-замены"));
    auto* options = linkLabel(columns, "Label52", QStringLiteral("Опции"));
    options->setToolTip(QStringLiteral("Опции и справка по удалению дублей ASC"));
    auto* log = linkLabel(columns, "Label51", QStringLiteral("Log"));
    log->setToolTip(QStringLiteral("Скопировать в буфер лог удаленных дублей (вставить его можно в  любую вкладку "
                                   "редактора с помощью Ctrl+V)"));
    auto* tools = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(preReplace), static_cast<QWidget*>(rules), static_cast<QWidget*>(options),
                       static_cast<QWidget*>(log),
                       helpLabel(columns, "Label12", QStringLiteral("Справка по функции"))})
        tools->addWidget(w);
    tools->addStretch();
    layout->addLayout(tools);
    // Label38 (a green bold summary) and Label55 stay hidden until the window shows the result of
    // a highlight run; the window hides them again when simple or ASC removal is chosen.
    auto* result = label(columns, "Label38", {});
    result->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    result->hide();
    auto* more = linkLabel(columns, "Label55", QStringLiteral("Дополнительно >"));
    more->hide();
    auto* results = new QHBoxLayout;
    results->addWidget(result);
    results->addWidget(more);
    results->addStretch();
    layout->addLayout(results);
    // The window puts the duplicate viewer below the controls.
    p7.layout->addWidget(columns);
    p7.layout->addStretch();
}

// Functions 8 to 12: joining listed columns, joining same-named columns, splitting a column,
// generating column names and removing empty columns.
void buildColumnPages(QTabWidget* pages)
{
    Page p8 = addPage(pages, 8);
    // Created ahead of the rows so it can sit in the second row, after the separator field; on by
    // default.
    auto* checkRemove = check(p8.widget, "CheckBox7", QStringLiteral("Удалять столбцы"), true);
    p8.row({label(p8.widget, "Label14", QStringLiteral("Номера столбцов для объединения")), edit(p8.widget, "Edit8", {}),
            label(p8.widget, "Label19", QStringLiteral("С какой строки начинать")),
            spinBox(p8.widget, "SpinEdit5", 1, 1000000000, 2)});
    p8.row({label(p8.widget, "Label20", QStringLiteral("Разделитель")), edit(p8.widget, "Edit7", QStringLiteral(",")),
            checkRemove,
            helpLabel(p8.widget, "Label21", QStringLiteral("Справка по функции"))});
    p8.layout->addStretch();

    // The join page reads its start column and separator; with ", " as the default, joined values
    // get a comma and a space between them.
    Page p9 = addPage(pages, 9);
    p9.row({label(p9.widget, "Label32", QStringLiteral("С какого столбца начинать")),
            spinBox(p9.widget, "SpinEdit8", 1, 777777777, 1),
            label(p9.widget, "Label33", QStringLiteral("Чем разделять объединяемые данные")),
            edit(p9.widget, "Edit10", QStringLiteral(", ")),
            helpLabel(p9.widget, "Label34", QStringLiteral("Справка по функции"))});
    p9.layout->addStretch();

    Page p10 = addPage(pages, 10);
    p10.add(label(p10.widget, "Label22",
                  QStringLiteral("Функция разобъет столбец на несколько (разделив значения ячеек указанного выше столбца)")));
    p10.row({label(p10.widget, "Label24", QStringLiteral("Укажите, чем разделены значения в ячейках столбца")),
             edit(p10.widget, "Edit6", QStringLiteral(",")),
             helpLabel(p10.widget, "Label23", QStringLiteral("Справка по функции"))});
    p10.layout->addStretch();

    Page p11 = addPage(pages, 11);
    // Start, end and step accept the whole int range, negatives included. After a run the window
    // writes the end value the generator reached back into SpinEdit6.
    p11.row({label(p11.widget, "Label25", QStringLiteral("Начальное значение")), spinBox(p11.widget, "SpinEdit4", INT_MIN, INT_MAX, 1),
             label(p11.widget, "Label26", QStringLiteral("Конечное значение")), spinBox(p11.widget, "SpinEdit6", INT_MIN, INT_MAX, 5),
             label(p11.widget, "Label27", QStringLiteral("Шаг")), spinBox(p11.widget, "SpinEdit7", INT_MIN, INT_MAX, 1)});
    // The template defaults to "[VALUE]", and new columns are created for the names unless
    // CheckBox6 is cleared.
    p11.row({label(p11.widget, "Label28", QStringLiteral("Шаблон")), edit(p11.widget, "Edit9", QStringLiteral("[VALUE]")),
             check(p11.widget, "CheckBox6", QStringLiteral("Создавать столбцы под генерируемые названия"), true)});
    p11.row({label(p11.widget, "Label29",
                   QStringLiteral("В поле с номером столбца (выше) укажите столбец, с которого начать генерацию")),
             helpLabel(p11.widget, "Label30", QStringLiteral("Справка по функции"))});
    p11.layout->addStretch();

    Page p12 = addPage(pages, 12);
    p12.add(label(p12.widget, "Label31",
                  QStringLiteral("Укажите сверху номер столбца и номер строки (с которых начинать проверку на пустоту)")));
    p12.layout->addStretch();
}

// Functions 13 and 14. Each takes a tag list, one tag per line without angle brackets, defaulting
// to img, br and p; the memos take the spare height.
void buildHtmlPages(QTabWidget* pages)
{
    Page p13 = addPage(pages, 13);
    p13.add(check(p13.widget, "CheckBox8", QStringLiteral("Обработать всю таблицу"), false));
    p13.add(label(p13.widget, "", QStringLiteral("Теги, которые нужно оставить (по одному в строке, без скобок)")));
    p13.add(memo(p13.widget, "Memo1", QStringLiteral("img\nbr\np")), 1);

    Page p14 = addPage(pages, 14);
    p14.add(label(p14.widget, "", QStringLiteral("Теги, которые нужно удалить (по одному в строке, без скобок)")));
    p14.add(memo(p14.widget, "Memo2", QStringLiteral("img\nbr\np")), 1);
}

// Functions 15 to 18: description generation, [GROUP] link generation, SKU extraction and title
// word replacement.
void buildGeneratorPages(QTabWidget* pages)
{
    Page p15 = addPage(pages, 15);
    // The template editor starts as {CELL(1)}, which per the Label40 tooltip inserts the row's
    // cell with index 1.
    auto* templ = named(new QsciScintilla(p15.widget), "SynEdit1");
    setupHtmlEditor(templ, 3);
    templ->setText(QStringLiteral("{CELL(1)}"));
    // Both macro links insert text into SynEdit1; the window makes that connection.
    auto* cellMacro = linkLabel(p15.widget, "Label40", QStringLiteral("+ {CELL(N)}"));
    cellMacro->setToolTip(QStringLiteral("Оператор вставит значение ячейки с индексом N (из того же ряда)"));
    auto* randomMacro = linkLabel(p15.widget, "Label41", QStringLiteral("+ Макрос вставки случайного текста {1|2|3}"));
    auto* skip = check(p15.widget, "CheckBox11", QStringLiteral("Пропуск невалидных"), true);
    skip->setToolTip(QStringLiteral("Не производить в строке запись данных, если хотя бы один {CELL(N)} имеет пустое значение"));
    p15.row({label(p15.widget, "Label39", QStringLiteral("Шаблон генерации текста")), cellMacro, randomMacro,
             helpLabel(p15.widget, "Label42", QStringLiteral("Справка"))});
    // The check boxes under the template, beside the list: the page stays as narrow as the window.
    auto* options = new QHBoxLayout;
    options->addWidget(check(p15.widget, "CheckBox9", QStringLiteral("Перезаписывать не пустые ячейки"), false));
    options->addWidget(skip);
    options->addStretch();
    auto* editing = new QVBoxLayout;
    editing->addWidget(templ, 1);
    editing->addLayout(options);
    auto* body = new QHBoxLayout;
    body->addLayout(editing, 1);
    // The column to the right holds Label62, the count of rows the last run listed as invalid (0
    // before any run), over ListBox3 with their numbers. The width cap leaves the template editor
    // most of the page.
    auto* invalid = new QVBoxLayout;
    invalid->addWidget(label(p15.widget, "Label62", QStringLiteral("0")));
    auto* rows = named(new QListWidget(p15.widget), "ListBox3");
    rows->setMaximumWidth(120);
    invalid->addWidget(rows, 1);
    body->addLayout(invalid);
    p15.layout->addLayout(body, 1);

    Page p16 = addPage(pages, 16);
    p16.add(label(p16.widget, "Label43",
                  QStringLiteral("Генерация [GROUP] для генератора проектов в планировщике Varnotek")));
    p16.add(label(p16.widget, "Label44", QStringLiteral("Название [GROUP] берется из номера столбца (слева вверху)")));
    // Two columns for the [GROUP] links: the URL column and the item-count column, defaulting to 2
    // and 3.
    p16.row({label(p16.widget, "Label45", QStringLiteral("Номер столбца с URL")), spinBox(p16.widget, "SpinEdit10", 1, 777777777, 2),
             label(p16.widget, "Label47", QStringLiteral("Номер столбца с количеством товаров в рубрике")),
             spinBox(p16.widget, "SpinEdit12", 1, 777777777, 3)});
    // Per-page link count, 12 by default, and the link template, in which {num} is the page
    // number.
    p16.row({label(p16.widget, "Label46", QStringLiteral("По сколько ссылок на странице выдачи")),
             spinBox(p16.widget, "SpinEdit11", 1, 777777777, 12),
             label(p16.widget, "Label48", QStringLiteral("Шаблон генерации ссылок")),
             edit(p16.widget, "Edit15", QStringLiteral("[URL]?page={num}"))});
    p16.layout->addStretch();

    Page p17 = addPage(pages, 17);
    p17.add(label(p17.widget, "Label49", QStringLiteral("Извлечение SKU/ID из заголовков товаров или текста")));
    p17.row({label(p17.widget, "Label50", QStringLiteral("Минимальный SKU Trust Level")),
             spinBox(p17.widget, "SpinEdit14", 1, 777888, 3),
             label(p17.widget, "Label61", QStringLiteral("Минимальная длина извлекаемого SKU")),
             spinBox(p17.widget, "SpinEdit17", 1, 1000, 2), helpButton(p17.widget, "Button4")});
    p17.layout->addStretch();

    Page p18 = addPage(pages, 18);
    p18.add(label(p18.widget, "Label53",
                  QStringLiteral("Замена или удаление определенных слов (что заменить|на что заменить)")));
    p18.add(memo(p18.widget, "Memo3", {}), 1);
}

// Functions 19 to 21: transliteration, characteristics to an HTML table and colour extraction.
void buildLastPages(QTabWidget* pages)
{
    Page p19 = addPage(pages, 19);
    auto* translit = named(new QRadioButton(QStringLiteral("Транслитерация"), p19.widget), "RadioButton5");
    // Transliteration is the page's only mode and starts checked, as the window requires before it
    // runs.
    translit->setChecked(true);
    p19.add(translit);
    p19.layout->addStretch();

    Page p20 = addPage(pages, 20);
    p20.row({label(p20.widget, "Label56", QStringLiteral("С какого столбца начинать")),
             spinBox(p20.widget, "SpinEdit13", 1, 777777, 5),
             label(p20.widget, "Label57", QStringLiteral("В какой столбец вставить")),
             spinBox(p20.widget, "SpinEdit15", 1, 777777, 2),
             helpButton(p20.widget, "Button5")});
    p20.layout->addStretch();

    Page p21 = addPage(pages, 21);
    p21.row({label(p21.widget, "Label58", QStringLiteral("В какой столбец вставить цвета")),
             spinBox(p21.widget, "SpinEdit16", 1, 777777777, 2), label(p21.widget, "Label59", QStringLiteral("Цвета для извлечения")),
             helpButton(p21.widget, "Button6")});
    // The colour memo starts from the shipped word list; the window's stored setting for Memo4 can
    // replace it.
    p21.add(memo(p21.widget, "Memo4", defaultColourWords()), 1);
}

}  // namespace

const TableFunctionPage& tableFunctionPage(int function)
{
    // Clamps out-of-range numbers to the nearest end, so 0 gives function 1's entry and 30 gives
    // function 21's. It never indexes outside kPages.
    return kPages[std::clamp(function, 1, kTableFunctionCount) - 1];
}

void buildTableFunctionPages(QTabWidget* pages)
{
    // The order matters: each builder appends tabs, and the sequence 1-4, 5-6, 7, 8-12, 13-14,
    // 15-18, 19-21 puts function i + 1 at tab index i.
    buildCellTextPages(pages);
    buildRowPages(pages);
    buildDuplicatePage(pages);
    buildColumnPages(pages);
    buildHtmlPages(pages);
    buildGeneratorPages(pages);
    buildLastPages(pages);
}

QString defaultColourWords()
{
    // Entries become lines joined by LF only, with no trailing line break; the window turns memo
    // text into CR LF when it reads it.
    QStringList lines;
    for (const char* line : kColourWords)
        lines << QString::fromUtf8(line);
    return lines.join(u'\n');
}

}  // namespace korvel
