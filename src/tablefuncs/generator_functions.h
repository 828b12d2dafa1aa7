#pragma once

#include <QList>
#include <QString>

// The table functions that produce catalogue text: descriptions from a template, the [GROUP] link list
// of paged listings, and the SKU, cleaned title and colour of product titles.
namespace korvel {

class StringGrid;
class TableRun;

struct DescriptionSettings {
    QString textTemplate = QStringLiteral("{CELL(1)}");  // SynEdit1
    bool overwrite = false;         // CheckBox9
    bool skipInvalid = true;        // CheckBox11
};
// The template with every "{CELL(N)}" replaced by the trimmed cell N of `row`; `invalid` is set when
// a quoted cell is empty or N is no number. Inserted values are never scanned again.
QString fillDescriptionTemplate(const StringGrid& SG, int row, const QString& textTemplate, bool& invalid);
// Fills the run's column from the template (random alternatives expanded); returns the rows that
// quoted an empty cell.
QList<int> generateDescriptions(StringGrid& SG, TableRun& run, const DescriptionSettings& settings);

struct GroupLinkSettings {
    int urlColumn = 2;     // SpinEdit10
    int countColumn = 3;   // SpinEdit12
    int perPage = 12;      // SpinEdit11 (0 read as 10)
    QString linkTemplate = QStringLiteral("[URL]?page={num}");  // Edit15
};
// The longest list one run builds, in characters (1 GiB of text): a count column read wrongly (a
// price, a bar code) asks for more, a real catalogue's listing pages never do.
constexpr long long kMaxGroupListChars = 512LL * 1024 * 1024;
enum class GroupLinksResult { Copied, Empty, TooMany, Stopped };
// Builds the [GROUP] list of the range (group name in the run's column) and puts it on the clipboard
// with a message. Nothing is written to the sheet; an empty list changes nothing and says nothing; a
// list longer than kMaxGroupListChars characters is refused with a message and built not at all.
GroupLinksResult generateGroupLinks(const StringGrid& SG, TableRun& run, const GroupLinkSettings& settings);
// The list itself ("" when empty, stopped or too long); `chars` gets its length in characters, and
// `links` its number of links, also when they are beyond `maxChars` and nothing was built.
QString groupLinkList(const StringGrid& SG, TableRun& run, const GroupLinkSettings& settings, long long& chars,
                      long long& links, long long maxChars = kMaxGroupListChars);

// Each cell of the range replaced by its SKU, or emptied when its trust level is below minTrust.
void extractSkus(StringGrid& SG, TableRun& run, int minTrust, int minLength);
// Loads `replaceRules` as the title comparison's replacement rules (they stay loaded) and replaces
// each cell of the range by its cleaned title.
void processProductTitles(StringGrid& SG, TableRun& run, const QString& replaceRules);
// Loads `colourWords` as the colour list and writes the colour each title of the run's column names
// into `targetColumn`; a title without a listed colour leaves that cell alone.
void extractColours(StringGrid& SG, TableRun& run, const QString& colourWords, int targetColumn);

}  // namespace korvel
