#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Page messages: texts that scripts in the embedded browser send back with alert(). The program's own
// scripts run in an isolated script world where alert() only collects the texts. The user's own
// scripts run in the page's world, where their alert() marks each text with their run's token, which
// the page's own scripts cannot see; a page's own alert() counts for nothing (routePageAlert). The
// classifiers below only sort texts by their prefix.
namespace korvel {

// What a message of the web preview or the image picker asks for.
enum class PageMessageKind {
    ScrollAnswer,   // "[JSDATA][ANSWER]:" scroll position
    ScriptResult,   // "[JSRESULT]:" result of the user's script into a cell
    Characteristic, // "[JSRESULT2]:" element text for the characteristics helper
    SelectedText,   // "[JSRESULT3]:" selected text for the characteristics helper
    ImageAddress,   // "[JSRESULT6]:" picture address into a cell
    ThumbnailClick, // "[JSRESULT_MULTI]..." click in the thumbnail page (the whole text is the payload)
    ElementReport,  // "[WM][..." element report of the image picker (the whole text is the payload)
};

struct PageMessage {
    PageMessageKind kind;
    QString payload;
};

// The web preview's message for `text` (prefix tested at the start only, in the order of the table);
// nothing for any other text. The payload is not trimmed.
std::optional<PageMessage> classifyPreviewMessage(const QString& text);
// The image picker's message: a text beginning with "[WM][", whole; nothing otherwise.
std::optional<PageMessage> classifyPickerMessage(const QString& text);
// True when `text` begins with a prefix of either table: a page's own alert with such a text is ignored.
bool looksLikePageMessage(const QString& text);

// Wraps the program's script `code` so that, run in the isolated world, every alert() it makes is
// collected and returned (as a list of strings) as the script's result instead of shown.
QString collectingScript(const QString& code);
// The texts a collecting script returned; non-string entries are dropped.
QStringList collectedMessages(const QVariant& result);

// Where an alert of the shown page goes.
enum class AlertRoute {
    Program,     // an alert of a program-built page: its token taken off
    UserScript,  // a message with a known prefix from the user's script run now open
    UserText,    // any other text of that run: shown to the user as a message
    Ignored,     // a known prefix or a token not of the page or run now: the page imitating the program
    PageDialog,  // the page's own alert: the browser shows it
};
struct RoutedAlert {
    AlertRoute route;
    QString text;  // the text without its token for Program, UserScript and UserText, else the whole text
};
// Routes alert text `text` of a page whose alert token is `pageToken` ("" when none) while the user's
// script run with token `runToken` is open ("" when none is).
RoutedAlert routePageAlert(const QString& text, const QString& pageToken, const QString& runToken);

// The script put into the page's world before any script of each page: it keeps the page's alert()
// as it was before the page could replace it, for the user's script runs.
QString userRunReporterScript();
// The user's script `code` as run in the page's world: its alert() calls (also from its timers and
// callbacks) show their texts behind `token`. The token stands only in the outermost code, which a
// function of the page cannot reach from its callers.
QString userRunScript(const QString& code, const QString& token);

// How long after a user's script has returned its later alerts (timers, answers of requests) still
// count as its own.
constexpr int kUserScriptAfterMs = 10000;

// A random token that a page the program builds itself, or a user's script run, puts in front of its
// alerts.
QString newPageToken();
// The text after `token` when `text` begins with it; nothing otherwise (or for an empty token).
std::optional<QString> stripPageToken(const QString& text, const QString& token);

}  // namespace korvel
