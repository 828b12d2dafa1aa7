/*
 * Compares a sheet's column headings with an attribute list and a column's values with an option
 * list, giving one match code per item for the caller to show. It also edits option values inside
 * a column's comma-separated cells. Comparisons go through optionComparedForm, which trims and
 * lower-cases, and use kNoMatch, kMatch, kPartialMatch and kBothMatches. Code lists stay parallel
 * to the lists they describe, so wherever an index is needed the forms keep their empty entries.
 * The page readers turn clipboard text and an admin page into option and attribute lists through
 * extendedreplace rule texts.
 */
#include "web/option_tool.h"

#include "rules/rule_interpreter.h"
#include "tablefuncs/table_run.h"
#include "workbook/grid_primitives.h"
#include "workbook/numbers.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

// An empty text is contained in nothing.
bool isContainedIn(const QString& part, const QString& whole)
{
    return !part.isEmpty() && whole.contains(part);
}

QStringList comparedForms(const QStringList& texts, bool dropEmpty)
{
    QStringList forms;
    for (const QString& text : texts) {
        QString form = optionComparedForm(text);
        // With dropEmpty false the forms stay index-aligned with the input, which optionCodes
        // relies on. true is used where only equality and containment matter.
        if (!dropEmpty || !form.isEmpty())
            forms << form;
    }
    return forms;
}

// Code of a heading or value `s` against the names of the other side: 2 when one of them is contained
// in it, 1 (and no further look) when one equals it.
int matchAgainst(const QString& s, const QStringList& names)
{
    int code = kNoMatch;
    for (const QString& name : names) {
        // Here s contains the name, the opposite direction from containmentCode: heading "body
        // colour" against attribute "colour" gives kPartialMatch.
        if (isContainedIn(name, s))
            code = kPartialMatch;
        // An equal name returns at once, even after a partial match was seen.
        if (name == s)
            return kMatch;
    }
    return code;
}

// Code of an attribute name or option `s` against the other side: equal to one (1), contained in one
// it does not equal (2), both (3).
int containmentCode(const QString& s, const QStringList& names)
{
    if (s.isEmpty())
        return kNoMatch;
    bool full = false;
    bool part = false;
    for (const QString& name : names) {
        // Here s is looked for inside each name, equal names aside: attribute "colour" against
        // headings "colour" and "body colour" gives kBothMatches.
        if (name == s)
            full = true;
        else if (name.contains(s))
            part = true;
    }
    if (full && part)
        return kBothMatches;
    return full ? kMatch : (part ? kPartialMatch : kNoMatch);
}

QStringList nonEmptyParts(const QString& s)
{
    QStringList parts;
    for (const QString& part : s.split(u',')) {
        QString trimmed = ClearStringTails(part);
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    return parts;
}

int commaListCode(const QString& s, const QStringList& options, QVector<int>& optionCodes)
{
    bool matched = false;
    bool unmatched = false;
    // Each trimmed part must equal an option form exactly, and a matched option is marked kMatch.
    // "red, blue" against options "red" and "green" marks red and returns kPartialMatch. A text of
    // commas only has no parts and counts as kMatch.
    for (const QString& part : nonEmptyParts(s)) {
        const qsizetype at = options.indexOf(part);
        if (at >= 0) {
            optionCodes[at] = kMatch;
            matched = true;
        } else {
            unmatched = true;
        }
    }
    if (!unmatched)
        return kMatch;
    return matched ? kPartialMatch : kNoMatch;
}

bool isIntegerText(const QString& s)
{
    bool ok = false;
    // Base 10 only, on already trimmed text: "12" passes, while "1.5" and "0x1f" do not.
    s.toInt(&ok, 10);
    return ok;
}

// Rewrites the comma lists of column `col` that hold `v`; `rewrite` builds the new text of such a
// cell from its trimmed non-empty parts and adds the parts it took out or replaced to the count.
int rewriteCellsHolding(StringGrid& SG, int col, const QString& v,
                        const std::function<QString(const QStringList& rawParts, int& count)>& rewrite)
{
    const QString wanted = ClearStringTails(v);
    if (wanted.isEmpty() || col < 1 || col >= SG.colCount())
        return 0;
    int count = 0;
    // Rows run from 2 to the last cell GETLastCellInSGColumn gives. A cell is rewritten only when
    // one of its parts equals the value case-insensitively after trimming.
    const int last = GETLastCellInSGColumn(SG, col);
    for (int row = 2; row <= last; ++row) {
        const QStringList rawParts = SG.cell(col, row).split(u',');
        const bool holdsValue = std::any_of(rawParts.begin(), rawParts.end(), [&](const QString& part) {
            return ClearStringTails(part).compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (holdsValue)
            SG.setCell(col, row, rewrite(rawParts, count));
    }
    return count;
}

bool equalsValue(const QString& part, const QString& v)
{
    return ClearStringTails(part).compare(ClearStringTails(v), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString optionComparedForm(const QString& text)
{
    return ClearStringTails(text).toLower();
}

ColumnHeadings listColumnHeadings(const StringGrid& SG, int firstColumn)
{
    ColumnHeadings result;
    // Columns run to the last filled heading in row 1, blank headings between included, so columns
    // and headings stay parallel.
    const int last = GETLastNotEmptyCellInRow(SG, 1);
    for (int c = std::max(firstColumn, 1); c <= last; ++c) {
        result.columns << c;
        result.headings << SG.cell(c, 1);
    }
    return result;
}

NameComparison compareAttributeNames(const QStringList& attributes, const QStringList& headings)
{
    NameComparison result;
    const QStringList attributeForms = comparedForms(attributes, true);
    const QStringList headingForms = comparedForms(headings, true);
    for (const QString& heading : headings) {
        const QString s = optionComparedForm(heading);
        // A blank heading gets kNoMatch without being compared.
        result.headingCodes << (s.isEmpty() ? kNoMatch : matchAgainst(s, attributeForms));
    }
    for (const QString& attribute : attributes)
        result.attributeCodes << containmentCode(optionComparedForm(attribute), headingForms);
    return result;
}

QStringList columnValues(const StringGrid& SG, int col)
{
    QStringList values;
    if (col < 1 || col >= SG.colCount())
        return values;
    const int last = GETLastCellInSGColumn(SG, col);
    for (int row = 2; row <= last; ++row)
        values << SG.cell(col, row);
    return values;
}

ValidityCheck checkOptionValues(const QStringList& values, const QStringList& options, OptionCheckMode mode)
{
    ValidityCheck result;
    // optionCodes starts at kNoMatch for each option. CommaLists marks options as values use them,
    // WholeValues recomputes them after the loop, and the numeric modes leave them at kNoMatch.
    result.optionCodes.fill(kNoMatch, options.size());
    const QStringList optionForms = comparedForms(options, false);
    for (const QString& value : values) {
        const QString s = optionComparedForm(value);
        int code = kNoMatch;
        if (s.isEmpty()) {
            // An empty cell counts as a valid value in every mode.
            code = kMatch;
        } else {
            switch (mode) {
                case OptionCheckMode::WholeValues:
                    code = matchAgainst(s, optionForms);
                    break;
                case OptionCheckMode::CommaLists:
                    if (s.contains(u',')) {
                        code = commaListCode(s, optionForms, result.optionCodes);
                    } else if (const qsizetype at = optionForms.indexOf(s); at >= 0) {
                        code = kMatch;
                        result.optionCodes[at] = kMatch;
                    }
                    break;
                case OptionCheckMode::Integers:
                    code = isIntegerText(s) ? kMatch : kNoMatch;
                    break;
                case OptionCheckMode::Decimals:
                    // Validity rests only on parseNumber returning a value.
                    code = parseNumber(s) ? kMatch : kNoMatch;
                    break;
            }
        }
        result.valueCodes << code;
        // valid counts only kMatch values; partial matches are not counted.
        if (code == kMatch)
            ++result.valid;
    }
    // In WholeValues an option is kMatch when some value equals it and kPartialMatch when it sits
    // inside a longer value.
    if (mode == OptionCheckMode::WholeValues) {
        const QStringList valueForms = comparedForms(values, true);
        for (int i = 0; i < optionForms.size(); ++i)
            result.optionCodes[i] = containmentCode(optionForms[i], valueForms);
    }
    return result;
}

ValueOptions HLLB3Items_Personal(const QString& value, const QStringList& options)
{
    ValueOptions result;
    result.optionCodes.fill(kNoMatch, options.size());
    const QStringList optionForms = comparedForms(options, false);
    const QString s = optionComparedForm(value);
    // Marks every option equal to the part, duplicates included, and reports whether any was
    // found.
    const auto markEqual = [&](const QString& part) {
        bool found = false;
        for (int i = 0; i < optionForms.size(); ++i) {
            if (optionForms[i] != part)
                continue;
            result.optionCodes[i] = kMatch;
            found = true;
        }
        return found;
    };
    if (!s.contains(u',')) {
        // An empty value is valid in every mode, so it is never reported as not found.
        if (!markEqual(s) && !s.isEmpty())
            result.notFound << s;
        return result;
    }
    // "red, pink" against options "Red" and "Blue" marks option 0, sets firstMatched to 0 and
    // reports "pink" as not found. firstMatched is taken from the first matched part, and only on
    // this comma path.
    for (const QString& part : nonEmptyParts(s)) {
        if (!markEqual(part)) {
            result.notFound << part;
        } else if (result.firstMatched < 0) {
            result.firstMatched = int(optionForms.indexOf(part));
        }
    }
    return result;
}

int nextFailingItem(const QVector<int>& codes)
{
    for (int i = 0; i < codes.size(); ++i) {
        // kMatch and kBothMatches pass; the first item with no match or only a partial match is
        // returned.
        if (codes[i] == kNoMatch || codes[i] == kPartialMatch)
            return i;
    }
    return -1;
}

QStringList optionsFromClipboardText(const QString& text)
{
    // The rule text given to extendedreplace picks the option names out of the copied text. Blank
    // lines are dropped, and the others are kept untrimmed.
    const QString found = extendedreplace(
        text, QStringLiteral("Наименование опции (RU){get}Наименование опции (KZ)|{multiget}"), false, false, false);
    QStringList options;
    for (const QString& line : splitLines(found)) {
        if (!ClearStringTails(line).isEmpty())
            options << line;
    }
    return options;
}

QList<AdminAttribute> attributeListFromAdminPage(const QString& html)
{
    const QString rows = extendedreplace(
        html,
        QStringLiteral("<tr class=\"ant-table-row{skip}href=\"{skip}\"{skip}</td>{get}</td>|{skip(2)}[SEP]{multiget}"),
        false, false, false);
    // A second rule pass runs over the picked rows. Each resulting line must then hold "[SEP]",
    // whose five characters separate the two fields.
    const QString text = extendedreplace(rows, QStringLiteral("<{skip}>|"), false, false, false);
    QList<AdminAttribute> attributes;
    for (const QString& line : splitLines(text)) {
        const qsizetype sep = line.indexOf(u"[SEP]");
        if (sep < 0)
            continue;
        attributes.append({line.left(sep), line.mid(sep + 5)});
    }
    return attributes;
}

int deleteOptionValue(StringGrid& SG, int col, const QString& v)
{
    // Blank parts are dropped, and every part equal to v is removed and counted: "red,  blue ,
    // Red" with v "red" becomes "blue" with count 2.
    return rewriteCellsHolding(SG, col, v, [&v](const QStringList& rawParts, int& count) {
        QStringList kept;
        for (const QString& raw : rawParts) {
            const QString part = ClearStringTails(raw);
            if (part.isEmpty())
                continue;
            if (equalsValue(part, v))
                ++count;
            else
                kept << part;
        }
        return kept.join(u", ");
    });
}

int replaceOptionValue(StringGrid& SG, int col, const QString& v, const QString& replacement)
{
    const QString with = ClearStringTails(replacement);
    return rewriteCellsHolding(SG, col, v, [&](const QStringList& rawParts, int& count) {
        QStringList parts;
        for (const QString& raw : rawParts) {
            if (ClearStringTails(raw).isEmpty())
                continue;
            if (equalsValue(raw, v)) {
                parts << with;
                ++count;
            } else {
                // The first kept part stays as written and later parts are trimmed: " red, blue"
                // with "blue" replaced by "navy" gives " red, navy".
                parts << (parts.isEmpty() ? raw : ClearStringTails(raw));
            }
        }
        return parts.join(u", ");
    });
}

int replaceColumnByRules(StringGrid& SG, int col, const QString& rules, const bool& stop,
                         std::function<void(int)> gauge)
{
    if (col < 1 || col >= SG.colCount())
        return 0;
    // The run covers column col from row 2, and the loop ends at the first false from nextRow.
    TableRun run(SG, TableRange{col, 2, 0}, stop, std::move(gauge));
    int changed = 0;
    bool resetCache = true;
    for (int row = run.firstRow(); row <= run.lastRow(); ++row) {
        if (!run.nextRow())
            break;
        const QString before = SG.cell(col, row);
        QString after = before;
        run.inCell([&] { after = extendedreplace(before, rules, true, false, resetCache); });
        // Only the first cell is processed with resetCache true, so extendedreplace resets its
        // cache once per run.
        resetCache = false;
        // Unchanged cells are not written back, and the result counts changed cells only.
        if (after != before) {
            SG.setCell(col, row, after);
            ++changed;
        }
    }
    return changed;
}

}  // namespace korvel
