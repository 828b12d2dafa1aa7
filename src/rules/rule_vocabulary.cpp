/*
 * Builds the command tables of the rule-list editor: toolbars, popup menus and submenus, each a
 * list of RuleCommand made by a few small constructors and kept together in one static hash keyed
 * by list name. Some lists reuse others: `same` copies an entry by name, and popupMenu8 renames
 * every entry of extraOperators by position. ruleCommandList hands out one list by name, and
 * findRuleCommand searches all lists in a fixed order. applyRuleCommand turns a Place command into
 * a placeRuleText call on the rules pane, or runs one of the pane transforms.
 */
#include "rules/rule_vocabulary.h"

#include <QHash>

namespace korvel {

namespace {

using A = RuleCommandAction;
using P = Placement;

// Refusal text for a macro that does not work in a "re:" rule. Place commands pass it to
// placeRuleText as their refusal.
QString macroRefusal(const QString& macro)
{
    return QStringLiteral("Макрос ") + macro + QStringLiteral(" не работает с регулярным выражением (re:)!");
}

// The same refusal text, worded for a bracketed line tag such as [CASE] or [ONCE].
QString tagRefusal(const QString& tag)
{
    return QStringLiteral("Оператор ") + tag + QStringLiteral(" не работает с регулярным выражением (re:)!");
}

// Makes an A::Place command. `kind` chooses where placeRuleText puts `text`. Fields that are not
// set here keep RuleCommand's defaults, so the hint stays empty.
RuleCommand place(const QString& name, const QString& caption, Placement kind, const QString& text,
                  const QString& refusal = {})
{
    RuleCommand c;
    c.name = name;
    c.caption = caption;
    c.action = A::Place;
    c.placement = kind;
    c.text = text;
    c.refusal = refusal;
    return c;
}

// A command that carries only an action and an optional hint. It has no placement text, so
// applyRuleCommand does nothing with it unless its action is one of the pane transforms.
RuleCommand command(const QString& name, const QString& caption, RuleCommandAction action, const QString& hint = {})
{
    RuleCommand c;
    c.name = name;
    c.caption = caption;
    c.action = action;
    c.hint = hint;
    return c;
}

// A help entry with no hint. Callers that want a hint set it afterwards on the returned copy.
RuleCommand help(const QString& name, const QString& caption)
{
    return command(name, caption, A::Help);
}

// `menuName` names the list the command opens. The values used here ("N25", "N42", "PopupMenu6" to
// "PopupMenu9") are all keys of allLists.
RuleCommand menu(const QString& name, const QString& caption, RuleCommandAction action, const QString& menuName)
{
    RuleCommand c = command(name, caption, action);
    c.menu = menuName;
    return c;
}

// applyRuleCommand checks wrapWhenSelected before the placement. When the pane has a selection,
// the command wraps that selection in `open` and `close` instead of placing its text. For example,
// ToolButton20 with a selection wraps it as {textstart}…{textend}.
RuleCommand withWrap(RuleCommand c, const QString& open, const QString& close)
{
    c.wrapWhenSelected = true;
    c.wrapOpen = open;
    c.wrapClose = close;
    return c;
}

// A Block placement. The opening text goes in as the command's text, and `closing` reaches
// placeRuleText as its last argument.
RuleCommand block(const QString& name, const QString& caption, const QString& opening, const QString& closing)
{
    RuleCommand c = place(name, caption, P::Block, opening);
    c.closing = closing;
    return c;
}

// Separators have an empty name, and findRuleCommand rejects empty names, so a separator can never
// be found by name.
RuleCommand separator()
{
    return command({}, {}, A::Separator);
}

// The command `of` under another control's name and caption.
RuleCommand same(const QList<RuleCommand>& list, const QString& of, const QString& name, const QString& caption)
{
    // The first command named `of` wins. The copy keeps its action, placement, text, refusal and
    // wrap settings.
    for (const RuleCommand& c : list) {
        if (c.name == of) {
            RuleCommand copy = c;
            copy.name = name;
            copy.caption = caption;
            // The hint is dropped so that the borrowing list can give its own hint, as topBar does
            // through its hint table.
            copy.hint.clear();
            return copy;
        }
    }
    // An unknown `of` gives an inert A::Nothing command rather than an error. Renaming a source
    // button therefore silently empties its copies.
    return command(name, caption, A::Nothing);
}

// Shared by the {textstart} and {textend} buttons, which wrap a selection in the same pair of
// texts.
const QString kTs = QStringLiteral("{textstart}");
const QString kTe = QStringLiteral("{textend}");

// ToolBar1's buttons in list order. rulesPaneMenu copies ToolButton1, ToolButton2 and ToolButton6
// from here by name.
QList<RuleCommand> leftColumn()
{
    return {
        place("ToolButton1", "{skip}", P::Guarded, "{skip}", macroRefusal("{skip}")),
        place("ToolButton15", "{prevskip}", P::Guarded, "{prevskip}", macroRefusal("{prevskip}")),
        place("ToolButton2", "{get}", P::Guarded, "{get}", macroRefusal("{get}")),
        place("ToolButton16", "{prevget}", P::Guarded, "{prevget}", macroRefusal("{prevget}")),
        place("ToolButton17", "{multiget}", P::Guarded, "{multiget}", macroRefusal("{multiget}")),
        place("ToolButton26", "{text}", P::NewRule, "{text}|", macroRefusal("{text}")),
        place("ToolButton27", "{niltext}", P::NewRule, "{niltext}|", macroRefusal("{niltext}")),
        withWrap(place("ToolButton20", "{textstart}", P::ColumnOne, kTs,
                       QStringLiteral("Оператор {textstart} должен быть в самом начале строки.")),
                 kTs, kTe),
        withWrap(place("ToolButton21", "{textend}", P::AtCaret, kTe), kTs, kTe),
        place("ToolButton8", "{br2}", P::AtCaret, "{br2}"),
        place("ToolButton3", "{sep}", P::AtCaret, "{sep}"),
        place("ToolButton22", "{parenthesis}", P::AtCaret, "{parenthesis}"),
        place("ToolButton18", "[CASE]", P::LineTag, "[CASE]", tagRefusal("[CASE]")),
        place("ToolButton29", "[GREEDY_OFF]", P::LineTag, "[GREEDY_OFF]", tagRefusal("[GREEDY_OFF]")),
        place("ToolButton19", "[ONCE]", P::LineTag, "[ONCE]", tagRefusal("[ONCE]")),
        command("ToolButton23", "[ONERULE]", A::OneRule),
        place("ToolButton25", "[REV]", P::LineTag, "[REV]", tagRefusal("[REV]")),
        place("ToolButton6", "|", P::AtCaret, "|"),
        place("ToolButton14", "<{skip}>|", P::NewRule, "<{skip}>|", macroRefusal("{skip}")),
        place("ToolButton33", "закомментировать", P::LinePrefix, "|"),
        place("ToolButton30", "{textstart}{textend}|", P::NewRule, "{textstart}{textend}|",
              QStringLiteral("Данная конструкция макросов не работает с регулярным выражением (re:)!")),
        place("ToolButton7", "re:", P::LinePrefix, "re:"),
        command("ToolButton24", "мод re", A::Nothing),
        command("ToolButton28", "подсказки", A::LongHints,
                "включить/отключить всплывающие подсказки к кнопкам (ctrl+i)"),
        [] {
            // Built in a lambda because help() takes no hint, so the hint has to be set on the
            // result.
            RuleCommand c = help("ToolButton4", "справка");
            c.hint = QStringLiteral("справка: у программы нет сайта и страниц справки");
            return c;
        }(),
        command("ToolButton5", "       очистить       ", A::Clear, "очистить поле с правилами поиск-замены"),
        command("ToolButton9", "отмена", A::Cancel, "закрыть окно редактора без сохранения внесенных изменений (esc)"),
        command("ToolButton34", "менеджер", A::Nothing, "открыть менеджер правил поиск-замены (ctrl+m)"),
        command("ToolButton10", ">>> готово <<<", A::Done,
                "закрыть окно редактора с сохранением внесенных изменений (ctrl+enter)"),
    };
}

// Submenu "дополнительные операторы"; PopupMenu8 repeats it under other names.
QList<RuleCommand> extraOperators()
{
    // Entry order matters: popupMenu8 renames these entries by position. Inserting, removing or
    // moving an entry here shifts every later name there and moves its two special cases.
    return {
        place("originaltext2",
              "{originaltext} (оператор вывода исходного текста, который изначально был передан в функцию "
              "поиск-замены)  (вставляется в любое место правила поиск-замены)",
              P::AtCaret, "{originaltext}"),
        place("resetifnil2",
              "{reset_if_nil} (если обрабатываемый текст стал пустым, вернуть его к изначальному виду) "
              "(вставляется на отдельную строку)",
              P::OwnLine, "{reset_if_nil}"),
        place("breakifnotnil2",
              "{break_if_nil} (прекратить выполнение всех последующих правил поиск-замены, если "
              "обрабатываемый текст является пустым) (вставляется на отдельную строку)",
              P::OwnLine, "{break_if_nil}"),
        place("breakifnotnil1",
              "{break_if_not_nil} (прекратить выполнение всех последующих правил поиск-замены, если "
              "обрабатываемый текст не является пустым) (вставляется на отдельную строку)",
              P::OwnLine, "{break_if_not_nil}"),
        place("registerfix1", "{case_fix} (исправить регистр)", P::AtCaret, "{case_fix}"),
        place("casedown1", "{case_down} (опустить регистр)", P::AtCaret, "{case_down}"),
        place("caseup1", "{case_up} (поднять регистр)", P::AtCaret, "{case_up}"),
        place("SETVARIABLE1", "{SETVARIABLE(имя_переменной)}:присваимое_значение (задание переменной)", P::OwnLine,
              "{SETVARIABLE(1)}:"),
        place("VARIABLE1", "{VARIABLE(имя_переменной)} (вывод заданной переменной)", P::OwnLine, "{VARIABLE(1)}"),
        help("N33", "справка по использованию переменных"),
        place("FILTERSTRINGS1fsep2keep1",
              "[FILTERSTRINGS]вхождение1{fsep}вхождение2|keep (оставить строки, содержащие указанные вхождения)",
              P::OwnLine, "[FILTERSTRINGS]|keep"),
        place("FILTERSTRINGS1fsep2delete1",
              "[FILTERSTRINGS]вхождение1{fsep}вхождение2|delete (удалить строки, содержащие указанные вхождения)",
              P::OwnLine, "[FILTERSTRINGS]|delete"),
        place("FILTERSTRINGSSTEMPLATESTRUSEDKEYSTEMPLATE1fsep2keep1",
              "[FILTERSTRINGS][STEMPLATE]{STR}{USEDKEY}[/STEMPLATE]вхождение1{fsep}вхождение2|keep", P::OwnLine,
              "[FILTERSTRINGS][STEMPLATE]{STR}{USEDKEY}[/STEMPLATE]|keep"),
        help("N35", "справка по функциям фильтрации строк"),
        place("SETTEXT1", "[SETTEXT] (установить произвольное значение текста)", P::AtCaret, "[SETTEXT]"),
        place("ADDTOTEXT1", "[ADDTEXT] (добавить данные к тексту)", P::AtCaret, "[ADDTEXT]"),
        help("SETTEXT2", "справка по [SETTEXT] и [ADDTEXT]"),
        place("ALLSPACESCLEAR1",
              "[CLEARSPACES] (очистить пробелы по краям результата после срабатывания всех правил поиск-замены, "
              "оператор вставляется в любое место)",
              P::OwnLine, "[CLEARSPACES]"),
        place("DELEMPTYSTRINGS1", "[DELEMPTYSTRINGS] (удаление всех пустых строк, поместите на отдельную строку)",
              P::OwnLineToEnd, "[DELEMPTYSTRINGS]"),
        place("DONOTHING1",
              "что заменить|[DONOTHING] (при работе правила поиск-замены оставить текст нетронутым)", P::AtCaret,
              "[DONOTHING]"),
        withWrap(place("ifhasthenelse1",
                       "{ifhas}подстрока{then}сработает, если подстрока содержится в тексте{else}сработает, если "
                       "подстроки нет в тексте",
                       P::OwnLine, "{ifhas}{anytext}{then}{else}"),
                 "{ifhas}{anytext}{then}", "{else}"),
        place("JSONDECODEJSON1", "{JSONDECODE}| (раскодирует JSON-кодировку, помещается на отдельную строку)",
              P::OwnLine, "{JSONDECODE}|"),
        place("LINEMODE1",
              "[LINEMODE] (включить режим построчного применения выбранного правила поиск-замены к тексту)",
              P::LineHead, "[LINEMODE]"),
        place("DELSTRDUP1", "[DELSTRDUP] (удаление дублей строк, поместите на отдельную строку)", P::OwnLineToEnd,
              "[DELSTRDUP]"),
        place("HTMLintag1",
              "имя HTML-тега{intag}что заменить|на что заменить (поиск-замена только в указанных тегах (не включая "
              "скобки тегов))",
              P::OwnLineToEnd, "{intag}|"),
        place("HTMLintag2",
              "имя HTML-тега{intag+}что заменить|на что заменить (поиск-замена только в указанных тегах (включая "
              "скобки тегов))",
              P::OwnLineToEnd, "{intag+}|"),
        command("HTML1", "если не указать имя HTML-тега, то поиск-замена будет производиться внутри всех тегов",
                A::Note),
        help("N38", "справка по использованию {intag} и {intag+}"),
        place("avoidhtmltagsHTML1",
              "{avoidhtmltags}что заменить|на что заменить (поиск-замена без затрагивания HTML-тегов)",
              P::OwnLineToEnd, "{avoidhtmltags}|"),
        help("avoidhtmltags1", "справка по {avoidhtmltags}"),
        place("SECTORNAME1",
              "начало[SECTORNAME]конец[INSERTTO]перед чем вставлять[INSERTTEMPLATE]шаблон вставляемых данных "
              "(смотрите справку)",
              P::OwnLine,
              "начало имени секции в коде[SECTORNAME]конец имени секции в коде[INSERTTO]перед каким вхождением "
              "подставлять имя секции к ее элементам[INSERTTEMPLATE]{SECTORNAME}"),
        help("N40", "справка"),
    };
}

QList<RuleCommand> popupMenu8()
{
    // A fresh copy of the submenu. Its entries are renamed pairwise with `names`, and the loop
    // stops at the shorter of the two lists. Both hold 32 entries, so every entry gets a new name.
    const QList<RuleCommand> twins = extraOperators();
    const QStringList names = {"originaltext1", "N48", "N49", "N50", "N52", "N53", "N54", "N56", "N57",
                               "N58", "N60", "N61", "N62", "N63", "N65", "N66", "N67", "N69",
                               "N70", "N71", "N72", "N73", "N74", "N75", "N77", "N78", "N79",
                               "N80", "N82", "N83", "N85", "N86"};
    QList<RuleCommand> out;
    for (qsizetype i = 0; i < twins.size() && i < names.size(); ++i) {
        RuleCommand c = twins[i];
        c.name = names[i];
        // Tested after the rename. names[20] is N72, which falls on the {ifhas} entry at position
        // 20, so the caption note about {anytext} lands on that entry.
        if (c.name == u"N72")
            c.caption += QStringLiteral(" ({anytext} в качестве подстроки для обозначения любого текста)");
        out.append(c);
        // N62 falls on position 12, the [STEMPLATE] filter entry. A note about "re:" is added
        // after it, so `out` holds one entry more than `twins` before the separator.
        if (c.name == u"N62")
            out.append(command("re1",
                               "также во вхождениях можно использовать регулярные выражения (добавьте re: в начало "
                               "нужного вхождения)",
                               A::Note));
    }
    out.append(separator());
    out.append(place("PURGE1", "[PURGE] (очистка текста от лишних символов)", P::OwnLine, "[PURGE]|[LETTERS][NUMBERS]"));
    out.append(help("N91", "справка"));
    return out;
}

// Shared by rulesPaneMenu and popupMenu9. popupMenu9 uses a copy renamed N98.
const RuleCommand kAuto = place("AUTO1", "{AUTO} (автоматический поиск закрывающего тега)", P::OwnLineToEnd,
                                "{AUTO}|{AUTO}{GETMETHOD}");

// PopupMenu1, the rules pane's context menu. Its two submenu entries name the allLists keys N25
// and N42.
QList<RuleCommand> rulesPaneMenu()
{
    const QList<RuleCommand> left = leftColumn();
    return {
        command("N1", "вырезать", A::Cut),
        command("N2", "копировать", A::Copy),
        command("N3", "вставить", A::Paste),
        command("N4", "выделить все", A::SelectAll),
        separator(),
        command("N23", "отразить все", A::MirrorAll),
        command("N24", "отразить выделенное", A::MirrorSelected),
        separator(),
        same(left, "ToolButton1", "skip1", "{skip}"),
        same(left, "ToolButton2", "get1", "{get}"),
        same(left, "ToolButton6", "N17", "|"),
        place("bracket1", "{parenthesis}", P::AtCaret, "{parenthesis}"),
        place("skip11", "{skip(1)}", P::AtCaret, "{skip(1)}"),
        place("skip21", "{skip(2)}", P::AtCaret, "{skip(2)}"),
        place("skip31", "{skip(3)}", P::AtCaret, "{skip(3)}"),
        place("prevskip11", "{prevskip(1)}", P::AtCaret, "{prevskip(1)}"),
        place("prevskip21", "{prevskip(2)}", P::AtCaret, "{prevskip(2)}"),
        place("prevskip31", "{prevskip(3)}", P::AtCaret, "{prevskip(3)}"),
        separator(),
        kAuto,
        help("N29", "справка"),
        separator(),
        menu("N25", "дополнительные операторы", A::Submenu, "N25"),
        menu("N42", "дополнительные материалы", A::Submenu, "N42"),
        separator(),
        command("N18", "отмена (esc)", A::Cancel),
        command("ctrlenter1", "готово (ctrl+enter)", A::Done),
    };
}

// ToolBar3. Entries borrowed through `same` arrive without hints, and the table below fills them
// in.
QList<RuleCommand> topBar()
{
    const QList<RuleCommand> extra = extraOperators();
    QList<RuleCommand> bar = {
        same(extra, "LINEMODE1", "ToolButton39", "LINE"),
        place("ToolButton45", "SEG", P::OwnLine, "[SEGMENT]{start}{/start}{end}{/end}|"),
        same(extra, "ALLSPACESCLEAR1", "ToolButton42", "CLR"),
        same(extra, "DELEMPTYSTRINGS1", "ToolButton41", "DEL"),
        menu("ToolButton32", "JSON", A::OpenMenu, "PopupMenu7"),
        same(extra, "avoidhtmltagsHTML1", "ToolButton40", "<a>"),
        place("ToolButton47", "RND", P::AtCaret, "[RANDOMWORD][/RANDOMWORD]"),
        menu("ToolButton46", "¶", A::OpenMenu, "PopupMenu6"),
        menu("ToolButton44", "+", A::OpenMenu, "PopupMenu8"),
        menu("ToolButton48", "++", A::OpenMenu, "PopupMenu9"),
        separator(),
        command("ToolButton50", "{br}", A::Nothing,
                "производить в правилах поиск-замены для макросов группы [REPLACE] преобразование всех переносов "
                "строк в операторы {break}"),
        command("ToolButton43", "✔", A::Done, "готово (ctrl+enter)"),
    };
    const QHash<QString, QString> hints = {
        {"ToolButton39",
         "вставить оператор [LINEMODE] (добавьте его в начало нужного правила поиск-замены для его применения к "
         "каждой строке текста отдельно)"},
        {"ToolButton45",
         "поиск-замена только в указанных сегментах текста (между заданными start и end)\r\n\r\n"
         "[SEGMENT]{start}начало{/start}{end}конец{/end}что заменить\u01C0на что заменить"},
        {"ToolButton42",
         "вставить оператор [CLEARSPACES] (вставляется на любую отдельную строчку, удалит все пустые строки и "
         "пробелы по краям текста, срабатывает в конце)"},
        {"ToolButton41",
         "вставить оператор [DELEMPTYSTRINGS] (вставляется на отдельную строчку, удалит все пустые строки в тексте)"},
        {"ToolButton32",
         "вставить конструкцию для парсинга JSON элементов (смотрите справку в выпадающем меню)\r\n\r\n"
         "параметр container является обязательным и служит для обозначения имени элемента JSON, который содержит "
         "нужные данные\r\n"
         "параметры start и end служат для обозначения блока JSON в HTML-коде (их можно не задавать)"},
        {"ToolButton40",
         "вставить оператор {avoidhtmltags} (вставляется в начало нужного правила поиск замены, чтобы не "
         "затрагивать текст HTML-тегов)"},
        {"ToolButton47",
         "вставить макрос [RANDOWMORD] для использования его в правилах поиск-замены (вывод случайных значений, "
         "разделенных символами вертикальной черты)"},
        {"ToolButton46", "вставка операторов для обозначения символов"},
        {"ToolButton44", "вставка дополнительных операторов"},
        {"ToolButton48", "вставка дополнительных операторов 2"},
    };
    // Only names in the table get a hint. ToolButton50 and ToolButton43 are missing from it and
    // keep the hints they were built with.
    for (RuleCommand& c : bar)
        if (hints.contains(c.name))
            c.hint = hints.value(c.name);
    return bar;
}

// The "++" menu opened by ToolButton48. `extra` is used only for the JSON-decode copy N101.
QList<RuleCommand> popupMenu9()
{
    const QList<RuleCommand> extra = extraOperators();
    return {
        block("WORDMODE1", "[WORDMODE] (включить режим замены слов в тексте)", "[WORDMODE]{LETTERS}{NUMBERS}",
              "[/WORDMODE]"),
        help("N93", "справка"),
        block("N96", "[AVOID_RE] (отключение повторной замены частей текста)", "[AVOID_RE]", "[/AVOID_RE]"),
        help("N95", "справка"),
        [] {
            // Same as kAuto in every field except its name, so both menus place the same {AUTO}
            // text.
            RuleCommand c = kAuto;
            c.name = QStringLiteral("N98");
            return c;
        }(),
        help("N99", "справка"),
        place("totranslit1", "{totranslit} (преобразовать строку с русскими символами в транслит)", P::AtCaret,
              "{totranslit}"),
        place("htmldecodeHTML1", "{htmldecode} (преобразовать HTML мнемоники в нормальные символы)", P::AtCaret,
              "{htmldecode}"),
        place("N105", "{plaintext}| (удаление переносов строк и лишних пробелов в тексте, помещается на отдельную "
                      "строку)",
              P::AtCaret, "{plaintext}|"),
        same(extra, "JSONDECODEJSON1", "N101",
             "{JSONDECODE}| (раскодирует JSON-кодировку, помещается на отдельную строку)"),
        place("N102", "{BASE64DECODE}| (раскодирует BASE64-кодировку, помещается на отдельную строку)", P::OwnLine,
              "{BASE64DECODE}|"),
        help("N104", "[GETHTML] (извлечение данных с помощью задания границ парсинга)"),
        command("N107", "[LOADFROMFILE] (загрузка правил поиск-замены из UTF8 текстового файла на диске)",
                A::RuleFile),
    };
}

// The "¶" menu opened by ToolButton46: operators that stand for single characters.
QList<RuleCommand> popupMenu6()
{
    return {
        place("br2CRLF1", "{br2} (символ переноса строки CRLF)", P::AtCaret, "{br2}"),
        place("CR13CR131", "{CR_13} (символ CR, Carriage Return)", P::AtCaret, "{CR_13}"),
        place("LF10LF1", "{LF_10} (символ LF, Line Feed)", P::AtCaret, "{LF_10}"),
        place("NBS1", "{NBS} (символ неразрывного пробела)", P::AtCaret, "{NBS}"),
    };
}

// The JSON menu opened by ToolButton32. Both constructions are placed on their own line.
QList<RuleCommand> popupMenu7()
{
    return {
        place("JSON2", "вставить конструкцию [JSON] для парсинга вложенных элементов", P::OwnLine,
              "[JSON]{start}{/start}{end}{/end}{container}{/container}|[MARKER]{res}[/MARKER]"),
        place("SJONpath1", "вставить конструкцию [JSON] с параметром {path} для парсинга указанного элемента",
              P::OwnLine, "[JSON]{path}{/path}{start}{/start}{end}{/end}|[MARKER]{res}[/MARKER]"),
        help("N45", "справка"),
    };
}

// Built once on the first call; a function-local static is initialized once, even with concurrent
// callers. Every list function runs at that point, so extraOperators is built several times over,
// and each copy is independent. References and pointers into this hash stay valid until the
// program ends.
const QHash<QString, QList<RuleCommand>>& allLists()
{
    static const QHash<QString, QList<RuleCommand>> lists = {
        {QStringLiteral("ToolBar1"), leftColumn()},
        {QStringLiteral("ToolBar3"), topBar()},
        {QStringLiteral("PopupMenu1"), rulesPaneMenu()},
        {QStringLiteral("N25"), extraOperators()},
        {QStringLiteral("N42"), {help("JSON1", "парсинг JSON элементов")}},
        {QStringLiteral("PopupMenu4"), {help("N87", "справка")}},
        {QStringLiteral("PopupMenu6"), popupMenu6()},
        {QStringLiteral("PopupMenu7"), popupMenu7()},
        {QStringLiteral("PopupMenu8"), popupMenu8()},
        {QStringLiteral("PopupMenu9"), popupMenu9()},
    };
    return lists;
}

}  // namespace

// An unknown list name returns a reference to an empty static list, never a temporary, so callers
// may keep the reference.
const QList<RuleCommand>& ruleCommandList(const QString& listName)
{
    static const QList<RuleCommand> none;
    const auto& lists = allLists();
    const auto it = lists.find(listName);
    return it == lists.end() ? none : *it;
}

const RuleCommand* findRuleCommand(const QString& name)
{
    // The lists are searched in this fixed order and the first match wins. A name present in two
    // lists resolves to the earlier list. The returned pointer points into the static hash.
    for (const char* list : {"ToolBar1", "ToolBar3", "PopupMenu1", "N25", "N42", "PopupMenu4", "PopupMenu6",
                                "PopupMenu7", "PopupMenu8", "PopupMenu9"}) {
        for (const RuleCommand& c : ruleCommandList(QString::fromLatin1(list)))
            if (!name.isEmpty() && c.name == name)
                return &c;
    }
    return nullptr;
}

// Every action except Place, OneRule and the two mirror actions returns the pane unchanged, with
// an empty second member.
PlacementResult applyRuleCommand(const RuleCommand& command, const RulesPane& pane)
{
    switch (command.action) {
    case A::Place:
        // Wrapping passes no refusal text and no placement kind of its own; the command's refusal
        // is used only for a normal placement.
        if (command.wrapWhenSelected && pane.hasSelection())
            return placeRuleText(pane, P::Wrap, command.wrapOpen, {}, command.wrapClose);
        return placeRuleText(pane, command.placement, command.text, command.refusal, command.closing);
    case A::OneRule:
        // The pane transforms give a new pane and never a message.
        return {wrapInOneRule(pane), {}};
    case A::MirrorAll:
        return {mirrorAll(pane), {}};
    case A::MirrorSelected:
        return {mirrorSelected(pane), {}};
    default:
        return {pane, {}};
    }
}

}  // namespace korvel
