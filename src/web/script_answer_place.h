#pragma once

#include "workbook/run_rows.h"

#include <QString>

// Where the answer of a script run in a page is written: the active sheet's current row when the
// script was sent. The answer comes later through the event loop, and meanwhile the user may have
// opened another row or sheet, or sorted the sheet.
namespace korvel {

class Sheets;

inline const QString kScriptRowsChanged =
    QStringLiteral("Таблица изменилась во время выполнения скрипта! Результат не вставлен.");
inline const QString kScriptRowLeft =
    QStringLiteral("Выбрана другая строка во время выполнения скрипта! Результат не вставлен.");

class ScriptAnswerPlace {
public:
    // No place: nothing is current for it.
    ScriptAnswerPlace() = default;
    // The active sheet, its current row and its rows now.
    explicit ScriptAnswerPlace(const Sheets& model);

    // Whether that sheet is still the active one and that row its current row; says nothing.
    bool isCurrent(const Sheets& model) const;
    // isCurrent() and the sheet's rows unmoved: the answer may be written. Otherwise false after
    // kScriptRowLeft or kScriptRowsChanged.
    bool stillCurrent(const Sheets& model) const;

private:
    int sheet_ = -1;
    int row_ = -1;
    RunRows rows_;
};

}  // namespace korvel
