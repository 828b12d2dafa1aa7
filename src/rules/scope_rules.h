#pragma once

#include <QString>

// Scopes of a rule (inside tags, outside tags, between boundaries), the tag-name tests and the
// marked parts of a rule line. Positions count from 1; none of these functions fails or reports.
namespace korvel {

// The next tag of the name TagToReplaceIn at or after StartFrom: its text between "<" and ">", or
// with ReplaceInPlusMode the whole tag. MakeReplacePROc tells whether one was found; the position
// and length are set only then.
void GETReplaceInTagCoords(const QString& Str, const QString& TagToReplaceIn, int StartFrom, int& ReplaceInCurrentPos,
                           int& ReplaceInLength, bool& MakeReplacePROc, bool ReplaceInPlusMode);
// The next stretch of text outside HTML tags at or after StartFrom.
void GETAvoidHTMLSegmentCoords(const QString& Str, int StartFrom, int& ReplaceInCurrentPos, int& ReplaceInLength,
                               bool& MakeReplacePROc);
// The next text between SegmentStart and the first SegmentEnd after it (letter case ignored).
void GETSegmentReplaceCoords(const QString& Str, const QString& SegmentStart, const QString& SegmentEnd,
                             int StartFrom, int& ReplaceInCurrentPos, int& ReplaceInLength, bool& MakeReplacePROc);

// True when the tag text Tag is the tag name VALUE, alone or followed by a space, CR or LF.
bool CheckTag_NEW(const QString& Tag, const QString& VALUE);
// True when Tag begins with the name VALUE not followed by a letter or digit; slashes are ignored
// unless ConsiderSlash.
bool CheckTag_NEW_V3(const QString& Tag, const QString& VALUE, bool ConsiderSlash);
// The same test with the name read once, for a scan that tests many tags against one name:
// `name` is tagTestName(VALUE, ConsiderSlash). Copies nothing.
QString tagTestName(const QString& VALUE, bool ConsiderSlash);
bool tagHasTestName(QStringView Tag, QStringView name, bool ConsiderSlash);

// The text between the first Beginning and the first Ending after it; empty when there is no pair.
QString GETBoundariedPartOfTheString(const QString& Str, const QString& Beginning, const QString& Ending);
// Str without that first pair and what lies between; unchanged when there is no pair.
QString CutBoundariedPartOfTheString(const QString& Str, const QString& Beginning, const QString& Ending);

// str without one trailing CR LF.
QString deletelastnullstring(const QString& str);

}  // namespace korvel
