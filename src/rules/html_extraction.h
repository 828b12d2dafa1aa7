#pragma once

#include <QString>
#include <QStringView>

// Taking fragments out of HTML (or JSON) page texts by their surroundings: the "[GETHTML]:" extraction
// with counted, alternative and automatic ([AUTO] closing tag, [JSONAUTO] closing bracket) boundaries,
// and the "{AUTO}" tag-group rule. Positions count from 1; nothing here raises or reports.
namespace korvel {

// The fragment that the extraction rule Str ("[GETHTML]:" start "|||" end) selects in the page text
// SRStr; empty when a boundary is missing or the rule is malformed.
QString GETMainContentForExtendedReplaceFunction(const QString& Str, const QString& SRStr);
// The same fragment as a view into SRStr, for a caller that reads a long page without copying it.
QStringView extractedFragment(const QString& Str, const QString& SRStr);
// The text between the start boundary gran1 and the end boundary gran2 (counts already taken out).
QString GETMainContentForGETHTML(const QString& s, const QString& gran1, const QString& gran2, int number1,
                                 int number2);
// Locates both boundaries; BegP and Endp are -1 when not found.
void GETBoundariesCOORDINATES(int begc, int endc, const QString& Beggran, const QString& endgran, const QString& str,
                              QString& FirstGran, QString& SecondGran, int& BegP, int& BegL, int& Endp, int& Endl);
// The closing tag that ends the element EndCi levels out from StartPos (comments passed over); EndP
// stays as it was when there is none.
void GETTheSecondAUTOGran(const QString& Str, int StartPos, int EndCi, const QString& EndGran, QString& SecondGran,
                          int& EndP, int& EndL);
// The bracket that closes the JSON object or array EndCi levels out from StartPos.
void GETTheSecondJSONAUTOGran(const QString& Str, int StartPos, int EndCi, const QString& EndGran,
                              QString& SecondGran, int& EndP, int& EndL);
// The tag-group rule: each element beginning with the start text (find part before "{AUTO}") up to
// its matching closing tag is replaced by the output (the replace part with "{AUTO}" as the element),
// or collected with "{GETMETHOD}"; "{ALL}" processes every element instead of the first. Str as it is
// when the result would pass the text limit.
QString PROCeedHTMLTagsGroup(const QString& Str, const QString& FIRSTParam, const QString& SecondParam);

}  // namespace korvel
