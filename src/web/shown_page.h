#pragma once

#include "workbook/run_rows.h"

#include <QString>

#include <optional>

// The page on screen in a browser window and the sheet row it was loaded for. A value taken from the
// page goes only into that row: the program asks the browser for a page for a row (a search, a
// cell's address) or for none (a page of its own, an admin page), and the page becomes that row's
// once the engine has started and finished loading it. Pages the user opens from it inside the
// browser stay the row's; a page reached through the browser's history, a page whose load the program
// stopped, and a page the user or the page opened while the one asked for was still coming (the
// browser says the page asked for is not the one shown) belong to no row. The page stays the row's
// only while the cell it was asked from holds the text it was asked from: after a paste or an edit
// there the row names another product.
namespace korvel {

class Sheets;

struct PageRow {
    int sheet = -1;
    int row = -1;
    RunRows rows;  // the sheet's rows when the page was asked for
    int col = -1;  // the cell the page was asked from (an address, a search) and its trimmed text
    QString text;
};

// Row `row` of sheet `sheet` with the sheet's rows now, its page asked from cell (`col`, `row`) as it
// reads now; nothing when the sheet is closed.
std::optional<PageRow> pageRowOf(const Sheets& model, int sheet, int col, int row);

// Why the row of `page` names another product now than when its page was asked for: the sheet is
// closed or its rows moved, or the cell the page was asked from holds another text. "" when it names
// the same. Says nothing.
QString rowChange(const Sheets& model, const PageRow& page);

class ShownPage {
public:
    // The program asks the browser for a page for `row` (nothing: for no row). Called before the
    // browser is asked, whose start and end of loading may come at once.
    void requested(std::optional<PageRow> row);
    // The program stopped the browser's load.
    void stopped();
    // The page on screen is not, or no longer, the one loaded for a row: the browser went back or
    // forward, or the page asked for will not be the one shown.
    void leftRow();
    // The engine started or ended loading.
    void loadingChanged(bool loading);

    bool loading() const { return awaitingStart_ || engineLoading_; }
    // Counts the loads begun: a command that waited for the page compares it with the count it saw.
    int loads() const { return loads_; }

    // Why the page on screen cannot give a value for row `row` of sheet `sheet` now: it is still
    // loading, belongs to no row, to another sheet or row, the sheet's rows moved since it was asked
    // for, or the cell it was asked from holds another text. "" when it can. Says nothing.
    QString refusal(const Sheets& model, int sheet, int row) const;
    // The row the page on screen was loaded for; nothing while it is of no row.
    const std::optional<PageRow>& pageRow() const { return row_; }

private:
    std::optional<PageRow> asked_;  // the row of the page asked for, until its load ended
    bool asking_ = false;
    std::optional<PageRow> row_;    // the row of the page on screen
    // A load the engine ends before the one asked for has started is the stopped one before it.
    bool awaitingStart_ = false;
    bool engineLoading_ = false;
    int loads_ = 0;
};

inline const QString kPageLoading =
    QStringLiteral("Страница в браузере еще загружается. Дождитесь загрузки и повторите.");
inline const QString kPageOfNoRow = QStringLiteral(
    "Страница в браузере не загружена ни для одной строки таблицы. Выберите ячейку строки, чтобы загрузить ее "
    "страницу.");
inline const QString kPageOfAnotherSheet =
    QStringLiteral("Страница в браузере загружена для другой таблицы. Ничего не вставлено.");
// %1 the page's row, %2 the row a value was asked for.
inline const QString kPageOfAnotherRow =
    QStringLiteral("Страница в браузере загружена для строки %1, а не для строки %2. Ничего не вставлено.");
inline const QString kPageRowsMoved =
    QStringLiteral("Таблица изменилась после загрузки страницы. Загрузите страницу строки заново.");
// %1 the column of the cell the page was asked from.
inline const QString kPageSourceChanged = QStringLiteral(
    "Ячейка столбца %1, по которой загружена страница, изменилась. Загрузите страницу строки заново.");
inline const QString kPageChanged =
    QStringLiteral("Страница в браузере сменилась, пока читалось ее содержимое. Ничего не вставлено.");

}  // namespace korvel
