/*
 * Reads the "added-main" mapping lines of the merge windows and turns them into column pairs or
 * into marks for the header lists. readColumnMapping parses one line strictly through wholeNumber,
 * and readColumnMappings applies it to each line in order. mappedColumnMarks reads the same lines
 * more leniently, trimming each side on its own, for the colouring. No state is kept between
 * calls.
 */
#include "tablefuncs/column_mapping.h"

#include "workbook/text_helpers.h"

#include <algorithm>

namespace korvel {

namespace {

// A whole number written with digits only (an optional sign), nothing around it.
std::optional<int> wholeNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // A lone sign such as "-" or "+" counts as no number.
    qsizetype i = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    // Digits that overflow int make toInt fail, so a very long run of digits also gives no number.
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<ColumnMapping> readColumnMapping(const QString& line)
{
    QString text = ClearStringTails(line);
    if (!text.contains(u'-'))
        return std::nullopt;
    ColumnMapping mapping;
    // The flag is read before the letters are removed, so «o3-5», «3o-5» and «3-5O» all mean
    // overwrite from 3 to 5.
    mapping.overwrite = text.contains(QLatin1Char('o'), Qt::CaseInsensitive);
    text.remove(QLatin1Char('o'), Qt::CaseInsensitive);
    // Only the first dash splits the line: «3-5-7» leaves «5-7» as the main side, which is no
    // number, so both columns stay 0.
    const qsizetype dash = text.indexOf(u'-');
    const std::optional<int> added = wholeNumber(text.left(dash));
    const std::optional<int> main = wholeNumber(text.mid(dash + 1));
    if (added && main) {
        mapping.added = *added;
        mapping.main = *main;
    }
    return mapping;
}

QList<ColumnMapping> readColumnMappings(const QString& text)
{
    QList<ColumnMapping> mappings;
    for (const QString& line : splitLines(text)) {
        if (const std::optional<ColumnMapping> m = readColumnMapping(line))
            mappings << *m;
    }
    return mappings;
}

QString columnMappingLine(int added, int main)
{
    return QString::number(added) + u'-' + QString::number(main);
}

MappedColumnMarks mappedColumnMarks(const QString& text, int mainColumns, int addedColumns)
{
    MappedColumnMarks marks{std::vector<int>(std::size_t(std::max(mainColumns, 0)), 0),
                            std::vector<int>(std::size_t(std::max(addedColumns, 0)), 0)};
    const auto mark = [](std::vector<int>& list, const QString& part) {
        // A side that is no number reads as 0 and marks nothing. So does a column past the list,
        // such as column 9 of an 8-entry list.
        const int column = wholeNumber(ClearStringTails(part)).value_or(0);
        if (column >= 1 && column <= int(list.size()))
            list[std::size_t(column - 1)] = 1;
    };
    for (QString line : splitLines(text)) {
        // Unlike the merge, the colouring reads each side alone and forgives blanks around it.
        line.remove(QLatin1Char('o'), Qt::CaseInsensitive);
        const qsizetype dash = line.indexOf(u'-');
        if (dash < 0)
            continue;
        mark(marks.added, line.left(dash));
        mark(marks.main, line.mid(dash + 1));
    }
    return marks;
}

}  // namespace korvel
