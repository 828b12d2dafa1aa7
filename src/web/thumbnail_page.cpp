/*
 * Builds the HTML thumbnail table for the grid's selection, and reads back the click messages that
 * table sends. buildThumbnailPage goes through the selected rows and reads only the selection's
 * left column. It splits each cell at commas into picture addresses and writes one img per
 * address; each img's onclick alerts the token, kClickPrefix, the row and the column.
 * parseThumbnailClick reads only the part after the token: its text must start with kClickPrefix,
 * so callers pass the alert text with the token already removed. Both ends share kClickPrefix.
 */
#include "web/thumbnail_page.h"

#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"

namespace korvel {

namespace {

const QString kClickPrefix = QStringLiteral("[JSRESULT_MULTI][GTSGROW]:");

// A value inside a double-quoted attribute.
QString attribute(const QString& text)
{
    // toHtmlEscaped turns &, <, > and " into entities, so an address holding a quote cannot end
    // the src attribute early.
    return text.toHtmlEscaped();
}

// The inside of a single-quoted string literal in the page's script element.
QString scriptLiteral(const QString& text)
{
    // A backslash goes in front of each backslash and single quote, so "a'b" becomes "a\'b". Each
    // "<" becomes \x3c, so the text can never spell "</script>" and end the script element.
    QString s;
    for (QChar c : text) {
        if (c == u'<')
            s += QStringLiteral("\\x3c");
        else if (c == u'\\' || c == u'\'')
            s += u'\\' + QString(c);
        else
            s += c;
    }
    return s;
}

}  // namespace

ThumbnailPage buildThumbnailPage(const StringGrid& grid, int height, const QString& token, int maxChars)
{
    ThumbnailPage page;
    const GridRect sel = grid.selection();
    QString rows;
    if (!sel.isEmpty()) {
        // The rowCount bound skips selected rows that lie past the end of the grid.
        for (int r = sel.Top; r <= sel.Bottom && r < grid.rowCount(); ++r) {
            rows += QStringLiteral("<tr><td>&nbsp;%1&nbsp;</td><td bgcolor=\"Silver\">").arg(r);
            for (const QString& part : grid.cell(sel.Left, r).split(u',')) {
                // Parts that are empty after trimming, as from "a,,b" or a trailing comma, give no
                // picture.
                const QString address = ClearStringTails(part);
                if (address.isEmpty())
                    continue;
                rows += QStringLiteral("<img src=\"%1\" height=\"%2\" onclick=\"myFunction(%3,%4)\" "
                                       "style=\"margin:10px\">")
                            .arg(attribute(address))
                            .arg(height)
                            .arg(r)
                            .arg(sel.Left);
            }
            rows += QStringLiteral("</td></tr>");
            ++page.rows;
            // The size is checked only after a whole row has been added, so that row is kept and
            // counted. With maxChars 100 and rows of 60 characters, row two brings the text to
            // 120: truncated is set and rows is 2.
            if (rows.size() > maxChars) {
                page.truncated = true;
                break;
            }
        }
    }
    // The two-argument arg fills %1 and %2 in one pass, so a % in the token is not substituted
    // again. The script comes before the rows inside the table.
    page.html = QStringLiteral("<table border=\"1\">\r\n<script>\r\n"
                               "function myFunction(x,y){alert('%1%2'+x+','+y);}\r\n</script>")
                    .arg(scriptLiteral(token), scriptLiteral(kClickPrefix)) +
                rows + QStringLiteral("</table>");
    return page;
}

std::optional<ThumbnailClick> parseThumbnailClick(const QString& text)
{
    if (!text.startsWith(kClickPrefix))
        return std::nullopt;
    // With a trimmed rest, "12,3" gives row 12, column 3. "1,2,3" fails because "2,3" is no
    // integer, and a text without a comma fails too.
    const QString rest = ClearStringTails(text.mid(kClickPrefix.size()));
    const int comma = rest.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    bool rowOk = false;
    bool colOk = false;
    const int row = rest.left(comma).toInt(&rowOk);
    const int col = rest.mid(comma + 1).toInt(&colOk);
    if (!rowOk || !colOk)
        return std::nullopt;
    return ThumbnailClick{row, col};
}

}  // namespace korvel
