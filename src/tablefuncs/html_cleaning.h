#pragma once

#include <QString>

// HTML to text for the table functions: removing tags except a kept list, deleting the tags of one
// name, and the small tag helpers both rest on. Pure functions of strings: they never fail and keep no
// state. Positions count from 1; 0 means "not found".
namespace korvel {

// The text of the HTML `text` with every tag removed except the tags named in `tagsToKeep` (one name a
// line, kept only with `keepListedTags`) and template macro tags; scripts and styles are dropped,
// entities decoded, closing paragraphs and line-break tags become line breaks. The flags: LF to
// blanks (CR removed), lines trimmed at both ends, blank lines dropped.
QString smartdelhtmltags(const QString& text, const QString& tagsToKeep, bool keepListedTags, bool lineFeedsToBlanks,
                         bool trimLineEnds, bool dropBlankLines);

// `text` without the tags named by `tagWithFilter`: a tag name, optionally followed by
// "(attr=value|attr=value/...)". A tag whose attribute contains a filter value is kept; a value with
// "/" keeps the whole element up to its first closing tag. Only the tags go: their content stays.
QString delrandomtag_new(const QString& text, const QString& tagWithFilter);

// `text` without its script blocks, respectively style blocks.
QString delscripts(const QString& text);
QString delstyle(const QString& text);
// The lines of `text` without their leading, respectively trailing, blank characters; CR LF after
// every line.
QString delprobelsonstartstrings(const QString& text);
QString delprobelsonendstrings(const QString& text);
// The lines of `text` that hold anything besides spaces and tabs; CR LF after every line.
QString delstrall(const QString& text);

// Whether `value` is a whole blank-separated word of the tag text `tag` outside its quoted values,
// letter case ignored. CheckTag ignores slashes ("br", "/br" and "br/" all match "br");
// CheckTagVithSlash keeps them, so "/p" matches only a closing paragraph tag.
bool CheckTag(const QString& tag, const QString& value);
bool CheckTagVithSlash(const QString& tag, const QString& value);

// The value of attribute `attrName` in the tag text `tag` ("" when it has none).
QString GETTagAttr(const QString& tag, const QString& attrName);
// The position of the ">" of the first closing tag named `tagName` at or after `startPos`; 0 when none.
int GETClosingTagEndPosInStr(const QString& text, const QString& tagName, int startPos);
// The attribute name that ends before the "=" at `equalSignPos` ("" when none).
QString GETBeforeEqualSignTagParamName(const QString& text, int equalSignPos);
// The attribute value that follows the "=" at `equalSignPos`: a quoted value without its quotes
// ("" when its quote is not closed), else up to the next blank.
QString GETAfterEqualSignTagParamValue(const QString& text, int equalSignPos);

}  // namespace korvel
