/*
 * Rewrites a sheet's data rows between the pair layout and the column layout, or puts each cell's
 * header name in front of it, one row at a time. Rebuild::run walks rows 2 to the last row,
 * pumping events and polling the stop before each row, and dispatches by kind. Row 1 is rewritten
 * only after the last row, because columnsToPairs reads the names from it at every row. Writes go
 * through set, which records real changes, and widenTo, which records growth for the final
 * renumbering.
 */
#include "tablefuncs/table_rebuild.h"

#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/letter_case.h"
#include "workbook/numbers.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace korvel {

namespace {

// The frame the three rebuilds share: the data rows with progress and stop, the cell writes counted.
class Rebuild {
public:
    // The start column is at least 1, so column 0 is never written. headerEnd_ is fixed from row 1
    // before any write, so every row is read over the same span.
    Rebuild(StringGrid& SG, const RebuildSettings& s, const bool& stop, const std::function<void(int)>& gauge)
        : SG_(SG), s_(s), stop_(stop), gauge_(gauge), start_(std::max(1, s.startColumn)),
          headerEnd_(GETLastCellInSGRow(SG, 1))
    {
    }

    RebuildResult run()
    {
        // The gauge divides the rows done by the last row number: with last = 11 it shows 0 before
        // row 2 and 82 before row 11. Only a completed run sends 100.
        const int last = GETLastRow(SG_);
        int done = 0;
        bool completed = true;
        for (int row = 2; row <= last; ++row) {
            if (gauge_)
                gauge_(roundToInt(double(done) / last * 100.0));
            host().pump();
            ++done;
            // The stop is polled after the pump, so a request made during the pump is seen before
            // this row is touched, and a row is never left half rebuilt.
            if (stop_) {
                completed = false;
                break;
            }
            switch (s_.kind) {
            case RebuildKind::PairsToColumns:
                pairsToColumns(row);
                break;
            case RebuildKind::ColumnsToPairs:
                columnsToPairs(row);
                break;
            case RebuildKind::NamesIntoCells:
                namesIntoCells(row);
                break;
            }
        }
        // A stopped run leaves row 1 as it was, above the rows already rebuilt.
        if (completed) {
            if (s_.kind == RebuildKind::PairsToColumns)
                pairsHeader();
            else if (s_.kind == RebuildKind::ColumnsToPairs)
                labelsHeader();
            if (gauge_)
                gauge_(100);
        }
        if (widened_)
            ReNumerateColumns(SG_);
        // Pairs and columns trade places: a column number may now name another characteristic.
        if (changed_ && s_.kind != RebuildKind::NamesIntoCells)
            SG_.markCellsMoved();
        return {completed, changed_};
    }

private:
    // A characteristic of the pair layout: its name as first met and this row's distinct values.
    struct Characteristic {
        QString name;
        QStringList values;
        QStringList lowerValues;
    };

    // Unchanged text is not written, so a rebuild that alters nothing leaves changed_ false. The
    // sheet is then not marked and no move is reported.
    void set(int col, int row, const QString& text)
    {
        if (SG_.cellView(col, row) == text)
            return;
        SG_.setCell(col, row, text);
        changed_ = true;
    }

    void widenTo(int colCount)
    {
        if (SG_.colCount() >= colCount)
            return;
        SG_.setColCount(colCount);
        widened_ = true;
    }

    // Characteristics build up over all rows, and each keeps the column start_ plus its index for
    // the whole table; a row without a characteristic gets an empty cell there. Pairs are read
    // while their name column lies before headerEnd_: start 2 and headerEnd_ 5 give (2,3) and
    // (4,5). Names match case-insensitively with the first spelling kept, so Color/red, color/Red
    // and COLOR/blue give red,blue.
    void pairsToColumns(int row)
    {
        for (int x = start_; x < headerEnd_; x += 2) {
            const QString name = ClearStringTails(SG_.cell(x, row));
            const QString value = ClearStringTails(SG_.cell(x + 1, row));
            set(x, row, QString());
            set(x + 1, row, QString());
            if (name.isEmpty() || value.isEmpty())
                continue;
            const QString key = AnsiLowerCase(name);
            auto found = byName_.constFind(key);
            if (found == byName_.cend()) {
                found = byName_.insert(key, int(characteristics_.size()));
                characteristics_.push_back({name, {}, {}});
            }
            Characteristic& c = characteristics_[std::size_t(*found)];
            const QString lowerValue = AnsiLowerCase(value);
            if (!c.lowerValues.contains(lowerValue)) {
                c.values << value;
                c.lowerValues << lowerValue;
            }
        }
        widenTo(start_ + int(characteristics_.size()));
        for (std::size_t k = 0; k < characteristics_.size(); ++k) {
            Characteristic& c = characteristics_[k];
            set(start_ + int(k), row, c.values.join(u','));
            c.values.clear();
            c.lowerValues.clear();
        }
    }

    // Row 1 is emptied from the start column on and gets the names in the order first met,
    // matching the columns the rows were given.
    void pairsHeader()
    {
        for (int col = start_; col < SG_.colCount(); ++col)
            set(col, 1, QString());
        const int n = int(characteristics_.size());
        if (n > 0)
            widenTo(std::max(SG_.colCount(), initialColCount_ + n));
        for (int k = 0; k < n; ++k)
            set(start_ + k, 1, characteristics_[std::size_t(k)].name);
        widened_ = true;  // the header row's column numbers are rewritten
    }

    int pairCount() const { return std::max(0, headerEnd_ - start_ + 1); }

    // Every cell is read before any write, because pair p goes to columns start_+2p and
    // start_+2p+1, over columns that later pairs still read. With start 2 and headers in 2..4,
    // column 3 lands in columns 4 and 5. An empty header or data cell leaves an empty pair, which
    // clears its two cells.
    void columnsToPairs(int row)
    {
        const int count = pairCount();
        std::vector<std::pair<QString, QString>> pairs(static_cast<std::size_t>(count));
        for (int x = start_; x <= headerEnd_; ++x) {
            const QString header = SG_.cell(x, 1);
            const QString data = SG_.cell(x, row);
            if (!header.isEmpty() && !data.isEmpty())
                pairs[std::size_t(x - start_)] = {header, data};
        }
        widenTo(start_ + 2 * count);
        for (int p = 0; p < count; ++p) {
            set(start_ + 2 * p, row, pairs[std::size_t(p)].first);
            set(start_ + 2 * p + 1, row, pairs[std::size_t(p)].second);
        }
    }

    void labelsHeader()
    {
        const int columns = 2 * pairCount();
        widenTo(start_ + columns);
        for (int i = 0; i < columns; ++i)
            set(start_ + i, 1, i % 2 == 0 ? s_.nameLabel : s_.valueLabel);
    }

    // Header Color, value red and separator = give Color=red. Cells with an empty header or value
    // stay as they were, and so does row 1.
    void namesIntoCells(int row)
    {
        QString separator = s_.separator;
        separator.replace(QStringLiteral("{br}"), QStringLiteral("\r\n"));
        for (int x = start_; x <= headerEnd_; ++x) {
            const QString header = ALLSpacesClear(SG_.cell(x, 1));
            const QString value = ALLSpacesClear(SG_.cell(x, row));
            if (!header.isEmpty() && !value.isEmpty())
                set(x, row, header + separator + value);
        }
    }

    StringGrid& SG_;
    const RebuildSettings& s_;
    const bool& stop_;
    const std::function<void(int)>& gauge_;
    const int start_;
    const int headerEnd_;
    const int initialColCount_ = SG_.colCount();
    std::vector<Characteristic> characteristics_;
    QHash<QString, int> byName_;
    bool changed_ = false;
    bool widened_ = false;
};

}  // namespace

RebuildResult rebuildTableOnGrid(StringGrid& SG, const RebuildSettings& settings, const bool& stop,
                                 const std::function<void(int)>& gauge)
{
    return Rebuild(SG, settings, stop, gauge).run();
}

RebuildResult runTableRebuild(Sheets& model, const RebuildSettings& settings, const bool& stop,
                              const std::function<void(int)>& gauge)
{
    RebuildResult result;
    // The return tells the frame whether to mark the sheet changed. Without an active sheet, the
    // default result (not completed, unchanged) comes back.
    model.changeActiveSheetIf([&](StringGrid& SG) {
        result = rebuildTableOnGrid(SG, settings, stop, gauge);
        return result.changed;
    });
    return result;
}

}  // namespace korvel
