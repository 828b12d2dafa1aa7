// Page messages of the embedded browser on any text: the alert routing by the page's token and the
// user's script run's token, the prefix tables, the thumbnail-click parser and the thumbnail page built
// over cells of any text. No crash; no message is taken without the page's token or the open run's
// token; a cell's text never adds markup to the thumbnail page and a token never ends its script.
//
// Input: a flag byte (bit 0: a user's script run is open), a token length byte and the page's token, a
// second length byte and the run's token (used only while a run is open), then the alert text; the
// alert text's lines are also the cells of the thumbnail page.
#include "fuzz_support.h"

#include "web/page_messages.h"
#include "web/thumbnail_page.h"
#include "workbook/text_helpers.h"
#include "workbook/string_grid.h"

#include <QString>
#include <QStringList>

using korvel::fuzz::check;

namespace {

const QString kClickPrefix = QStringLiteral("[JSRESULT_MULTI][GTSGROW]:");

void checkRoute(const QString& text, const QString& pageToken, const QString& runToken)
{
    const korvel::RoutedAlert a = korvel::routePageAlert(text, pageToken, runToken);
    const bool ofPage = !pageToken.isEmpty() && text.startsWith(pageToken);
    const bool ofRun = !ofPage && !runToken.isEmpty() && text.startsWith(runToken);
    const QString fromRun = ofRun ? text.mid(runToken.size()) : QString();
    const bool prefixed = korvel::looksLikePageMessage(text);
    switch (a.route) {
    case korvel::AlertRoute::Program:
        check(ofPage && a.text == text.mid(pageToken.size()), "program alert without its token", text);
        break;
    case korvel::AlertRoute::UserScript:
        check(ofRun && korvel::looksLikePageMessage(fromRun) && a.text == fromRun,
              "user message without the run's token or a prefix", text);
        break;
    case korvel::AlertRoute::UserText:
        check(ofRun && !korvel::looksLikePageMessage(fromRun) && a.text == fromRun,
              "user text without the run's token", text);
        break;
    case korvel::AlertRoute::Ignored:
        check(!ofPage && !ofRun && (prefixed || text.startsWith(u"[KORVEL:")) && a.text == text,
              "ignored alert that is not a forgery", text);
        break;
    case korvel::AlertRoute::PageDialog:
        check(!ofPage && !ofRun && !prefixed && a.text == text, "page dialog for a program message", text);
        break;
    }
}

void checkClassifiers(const QString& text)
{
    if (const auto m = korvel::classifyPreviewMessage(text)) {
        // The payload is the text without a prefix that the text begins with.
        check(m->kind == korvel::PageMessageKind::ThumbnailClick ? m->payload == text
                                                                   : text.endsWith(m->payload) &&
                                                                         text.startsWith(u'['),
              "preview payload is not the text's tail", text);
    }
    if (const auto m = korvel::classifyPickerMessage(text))
        check(text.startsWith(u"[WM][") && m->payload == text, "picker message without its prefix", text);
    if (korvel::parseThumbnailClick(text))
        check(text.startsWith(kClickPrefix), "thumbnail click without its prefix", text);
}

void checkThumbnailPage(const QString& text, const QString& token)
{
    const QStringList lines = text.split(u'\n').mid(0, 40);
    korvel::StringGrid grid(3, int(lines.size()) + 1);
    for (int r = 0; r < lines.size(); ++r)
        grid.setCell(2, r + 1, lines[r]);
    grid.setSelection({2, 1, 2, int(lines.size())});
    const korvel::ThumbnailPage page = korvel::buildThumbnailPage(grid, 50, token, 20000);
    check(page.html.count(QStringLiteral("</script>"), Qt::CaseInsensitive) == 1, "token ends the page's script",
          token);
    const qsizetype rowsStart = page.html.indexOf(QStringLiteral("</script>"), 0, Qt::CaseInsensitive) + 9;
    const QString rows = page.html.mid(rowsStart);
    qsizetype pictures = 0;
    for (int r = 0; r < page.rows; ++r) {
        for (const QString& part : grid.cell(2, r + 1).split(u','))
            pictures += korvel::ClearStringTails(part).isEmpty() ? 0 : 1;
    }
    // Six tags a row, one a picture, and the table's end: nothing of a cell becomes a tag.
    check(rows.count(u'<') == 6 * page.rows + pictures + 1, "a cell's text added markup", text);
    // A cell cannot close an attribute value: the only double quotes are the program's own, two a row
    // and eight a picture.
    check(rows.count(u'"') == 2 * page.rows + 8 * pictures, "a cell's text closed an attribute", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvel::fuzz::Input in(data, size);
    const bool run = (in.byte() & 1) != 0;
    const QString token = QString::fromUtf8(in.bytes(in.byte() % 32));
    const QString ownRunToken = QString::fromUtf8(in.bytes(in.byte() % 32));
    const QString runToken = run ? ownRunToken : QString();
    const QString text = QString::fromUtf8(in.rest());

    checkRoute(text, token, runToken);
    checkClassifiers(text);
    checkThumbnailPage(text, token);
    // A program page's click: with its token it is the program's, and only a well-formed click names a
    // cell.
    if (!token.isEmpty()) {
        const korvel::RoutedAlert a = korvel::routePageAlert(token + text, token, runToken);
        check(a.route == korvel::AlertRoute::Program && a.text == text, "token lost", text);
    }
    // A fresh run token of the program's own: a text of the page that does not begin with it is never
    // the run's.
    const QString fresh = korvel::newPageToken();
    const korvel::RoutedAlert page = korvel::routePageAlert(text, QString(), fresh);
    check(text.startsWith(fresh) || (page.route != korvel::AlertRoute::UserScript &&
                                     page.route != korvel::AlertRoute::UserText),
          "a page's text taken as the run's", text);
    return 0;
}
