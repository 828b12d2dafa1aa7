#pragma once

#include <QObject>

namespace korvel {

class MainWindow;
class IdGenerationWindow;
class NearDuplicatesWindow;
class PriceRecalcWindow;
class RowFilterWindow;
class TableRebuildWindow;
class WordFrequencyWindow;

// The main window's small table tools: the row filter "Form26" (ToolButton25, and the column of a
// double-clicked cell while it is shown), the table rebuild "Form22" (ToolButton28), the price
// recalculation "Form23" (ToolButton7), the ID generation "Form24" (ToolButton21) and the word
// frequency "Form43" (the grid menu's word count) and the near-duplicate finder "Form52" (N116).
class TableToolCommands : public QObject {
    Q_OBJECT
public:
    explicit TableToolCommands(MainWindow& window);

    RowFilterWindow* rowFilter() const { return form26_; }
    TableRebuildWindow* tableRebuild() const { return form22_; }
    PriceRecalcWindow* priceRecalc() const { return form23_; }
    IdGenerationWindow* idGeneration() const { return form24_; }
    WordFrequencyWindow* wordFrequency() const { return form43_; }
    NearDuplicatesWindow* nearDuplicates() const { return form52_; }

    // The grid menu's word count: shows Form43 when hidden, lets it appear, then counts the selection.
    void countSelectedWords();

private:
    RowFilterWindow* form26_;
    TableRebuildWindow* form22_;
    PriceRecalcWindow* form23_;
    IdGenerationWindow* form24_;
    WordFrequencyWindow* form43_;
    NearDuplicatesWindow* form52_;
};

}  // namespace korvel
