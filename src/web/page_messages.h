#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Page messages: texts that the program's own scripts in the embedded browser send back with alert().
// Scripts run in an isolated script world where alert() only collects the texts, so a page's own
// alert() never reaches this table; the classifiers below only sort texts by their prefix.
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

// A random token that a page the program builds itself puts in front of its alerts.
QString newPageToken();
// The text after `token` when `text` begins with it; nothing otherwise (or for an empty token).
std::optional<QString> stripPageToken(const QString& text, const QString& token);

}  // namespace korvel
