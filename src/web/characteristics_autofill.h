#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The characteristics auto-fill: the name and value pairs of a known shop's product page, their names
// matched to the characteristic columns of a product row (fuzzy title comparison after a synonym
// table and a list of ignored unit words), and the matched values written into the row.
namespace korvel {

class StringGrid;

// How one shop lays out its characteristics: the block selectors ("[GETHTML]:" rules, the next one
// tried on the whole page when a selector finds nothing) and the rule list that turns the block into
// pairs "name[VALUE]:value" separated by "[NEXTPAIR]".
struct CharacteristicsTemplate {
    QStringList domains;
    QStringList blockSelectors;
    QString rules;  // lines joined by CR LF
};
// The known shops.
const QList<CharacteristicsTemplate>& characteristicsTemplates();

// The words of `Title1` (runs of letters and digits), lower-cased with "ё" read as "е", joined by
// single blanks; "" when it holds no letter or digit.
QString PrepareStrForCharNamesReplace(const QString& Title1);

struct PageCharacteristic {
    QString name;   // trimmed, entity-decoded, lower-cased
    QString value;  // trimmed, entity-decoded
};

// A characteristic column of the product row.
struct TableCharacteristic {
    int column = 0;
    bool linked = false;
    QString name;  // its header, trimmed and lower-cased
};

// The state of the auto-fill window: both name lists, their links and the synonym table.
class CharacteristicsAutoFill {
public:
    QList<PageCharacteristic> t_F63CharsData;
    QVector<bool> t_F63LB1Data;  // page characteristic i was matched or linked
    QList<TableCharacteristic> t_F63LB2Data;
    QList<QPair<int, int>> t_F63LinksData;  // [column, page index] in match order
    QList<QStringList> t_F63CharNamesReplaceData;

    // Fills t_F63CharsData from the page HTML `Str` of the address `URL` by the template of its
    // domain; false (with the message "Не удалось получить характеристики из этой WEB страницы.")
    // when the domain is unknown or no pair was recognised.
    bool LoadWebPageChars(const QString& URL, const QString& Str);

    // Lists the characteristic columns of row `row` from `firstColumn` on that have a header: only
    // those whose cell is empty after trimming (LoadSGRowEmptyCharsList), or all (LoadSGCharsList).
    void LoadSGRowEmptyCharsList(const StringGrid& SG, int row, int firstColumn);
    void LoadSGCharsList(const StringGrid& SG, int row, int firstColumn);

    // Loads the synonym table from its rule text (a group a line, elements split by "|", normalised,
    // empty ones skipped, lines of fewer than two elements ignored); true when it holds a group.
    bool LoadF63CharNamesReplaceRules(const QString& Str);
    // The normalised name, or its group's first element when it is one of the group's synonyms.
    QString F63CharNamesReplace(const QString& Str) const;
    // The synonym table as rule text: elements joined by "|", groups by CR LF.
    QString F63CharNamesReplaceDataToStr() const;

    // MakeF63AUTO after the lists were built: matches every table characteristic with the first page
    // characteristic whose name CompareTwoTitles takes for the same (synonyms applied, the ignored
    // words loaded as the comparison's remove-word list, its replace rules emptied).
    void matchCharacteristics(const QString& synonymRules, const QString& ignoredWords);
    // Empties both lists and the links (the first step of MakeF63AUTO).
    void clearLists();

    // Writes the matched values into row `row` of `SG`; `written` is told each cell (column, row)
    // written. Returns the report "Заполнено ячеек: " N, and a line "name: value" per cell.
    QString fill(StringGrid& SG, int row, const std::function<void(int, int)>& written) const;

    // Links page characteristic `pageIndex` with table characteristic `tableIndex` and teaches the
    // synonym table: returns the new rule text, or "" when an index or a normalised name is empty.
    QString linkCharacteristics(int pageIndex, int tableIndex, const QString& synonymRules);

private:
    void listTableCharacteristics(const StringGrid& SG, int row, int firstColumn, bool onlyEmpty);
};

// The default rule texts of the window.
QString defaultCharNamesReplaceRules();
QString defaultCharNamesIgnoredWords();

}  // namespace korvel
