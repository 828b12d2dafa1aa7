#include "rules/rule_set_run.h"

#include "rules/range_lists.h"
#include "rules/rule_file_cache.h"
#include "rules/rule_interpreter.h"
#include "workbook/cell_editor.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/run_pump.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

#include <mutex>

namespace korvel {

namespace {

// One pass over the addressed cells; the loops follow the set's mode.
class RuleSetPass {
public:
    // `count` grows with each cell changed, so that it holds the cells done when the pass ends early.
    RuleSetPass(StringGrid& SG, const RuleSetSettings& set, const bool& stop, const std::function<void(int)>& gauge,
                int& count)
        : SG_(SG), set_(set), stop_(stop), gauge_(gauge), count_(count)
    {
    }

    void run(const QList<int>& numbers)
    {
        const bool wholeTable = numbers.size() == 1 && numbers.front() == 0;
        if (wholeTable)
            set_.byRows ? wholeTableByRows() : wholeTableByColumns();
        else
            set_.byRows ? listedRows(numbers) : listedColumns(numbers);
    }

private:
    // Progress and stop before a cell of a list run or a row of a whole-table run; false: stop now.
    bool tick(int index, int lastIndex)
    {
        if (gauge_)
            gauge_(lastIndex > 0 ? roundToInt(double(index) / lastIndex * 100.0) : 0);
        if (pump_.due(index))
            pump_.pump();
        return !stop_;
    }

    // Between the cells of a whole-table row, so that a stop acts however many cells a row holds;
    // false: stop now.
    bool betweenCells()
    {
        if (pump_.overdue())
            pump_.pump();
        return !stop_;
    }

    // A stop inside the cell's rules leaves the cell as it was.
    void visit(int col, int row)
    {
        const QString before = SG_.cell(col, row);
        QString after = before;
        pump_.runCell(&stop_,
                      [&] { after = extendedreplace(before, set_.rules, !set_.caseSensitive, false, false); });
        if (after != before) {
            SG_.setCell(col, row, after);
            ++count_;
        }
    }

    void listedColumns(const QList<int>& columns)
    {
        for (int col : columns) {
            const int last = GETLastRow(SG_);
            for (int row = set_.start; row <= last; ++row) {
                if (!tick(row, last))
                    return;
                visit(col, row);
            }
        }
    }

    void listedRows(const QList<int>& rows)
    {
        for (int row : rows) {
            const int last = GETLastNotEmptyCellInRow(SG_, row);
            for (int col = set_.start; col <= last; ++col) {
                if (!tick(col, last))
                    return;
                visit(col, row);
            }
        }
    }

    void wholeTableByColumns()
    {
        const int last = GETLastRow(SG_);
        for (int row = 1; row <= last; ++row) {
            if (!tick(row, last))
                return;
            const int lastCol = GETLastNotEmptyCellInRow(SG_, row);
            for (int col = set_.start; col <= lastCol && betweenCells(); ++col)
                visit(col, row);
        }
    }

    void wholeTableByRows()
    {
        const int last = GETLastRow(SG_);
        for (int row = set_.start; row <= last; ++row) {
            if (!tick(row, last))
                return;
            const int lastCol = GETLastNotEmptyCellInRow(SG_, row);
            for (int col = 1; col <= lastCol && betweenCells(); ++col)
                visit(col, row);
        }
    }

    StringGrid& SG_;
    const RuleSetSettings& set_;
    const bool& stop_;
    const std::function<void(int)>& gauge_;
    RunPump pump_{100};
    int& count_;
};

int upperBound(const StringGrid& SG, bool byRows)
{
    return byRows ? GETLastRow(SG) : GETLastColumn(SG);
}

}  // namespace

QList<int> ruleSetNumbers(const QString& range, int upperBound)
{
    QList<int> numbers;
    if (range.isEmpty())
        return numbers;
    const QString entries = MakeDiapasonEntries(range, QStringLiteral(","), QStringLiteral("-"), 0, upperBound, true);
    for (const QString& part : entries.split(u',')) {
        bool ok = false;
        const int n = ClearStringTails(part).toInt(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}

namespace {

void runPass(StringGrid& SG, const RuleSetSettings& set, const bool& stop, const std::function<void(int)>& gauge,
             int& count)
{
    const QList<int> numbers = ruleSetNumbers(set.range, upperBound(SG, set.byRows));
    if (numbers.isEmpty())
        return;
    {
        // Once per run: every cell then sees the rule files as they were when the run started.
        std::lock_guard lock(t_SRSection);
        MakeResetSRFileCACHEPROc();
    }
    if (gauge)
        gauge(0);
    RuleSetPass(SG, set, stop, gauge, count).run(numbers);
}

}  // namespace

int runRuleSetOnGrid(StringGrid& SG, const RuleSetSettings& set, const bool& stop,
                     const std::function<void(int)>& gauge)
{
    int count = 0;
    runPass(SG, set, stop, gauge, count);
    return count;
}

std::optional<int> runRuleSet(Sheets& model, const RuleSetSettings& set, const bool& stop,
                              const std::function<void(int)>& gauge, int* changedSoFar)
{
    StringGrid* SG = model.GETActiveStringGrid();
    if (!SG)
        return std::nullopt;
    if (ruleSetNumbers(set.range, upperBound(*SG, set.byRows)).isEmpty()) {
        // Nothing addressed: no snapshot, no change; the editor is still reloaded.
        CellEditor* editor = model.editor(model.t_ActiveDataEntryIndex());
        disableeditcelltext(editor);
        enableeditcelltext(editor, *SG);
        return 0;
    }
    int count = 0;
    const bool ran = model.changeActiveSheetIf([&](StringGrid& grid) {
        runPass(grid, set, stop, gauge, count);
        return count > 0;
    });
    if (changedSoFar)
        *changedSoFar = count;
    if (!ran)
        return std::nullopt;
    return count;
}

QString ruleSetCountText(int count)
{
    return QStringLiteral(" Затронуто ячеек: ") + QString::number(count);
}

}  // namespace korvel
