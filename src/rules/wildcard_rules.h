#pragma once

#include <QString>

#include <memory>
#include <optional>

// Wildcard rules: find parts made of literals and the wildcards "{skip}" (a run the replace part may
// reinsert) and "{get}" (a run that is captured). The matcher searches the literals in turn, always
// taking the nearest next occurrence, without backtracking. None of these functions raises.
namespace korvel {

// Separator of the skipped values of one call.
inline constexpr char16_t kSkipValueSeparator[] = u"[PSVALUESEP]";

// A find part read once, for a rule that runs over many texts: `replace` does what the matchers
// below do (forward, or `reverse`) with this find part, or gives std::nullopt (and no values) when its
// result would pass the text limit (a scan finds it as the result grows).
class WildcardPattern {
public:
    WildcardPattern(const QString& firstparam, bool ignorecase);
    std::optional<QString> replace(const QString& str, const QString& secondparam, bool once, bool GreedyMode,
                                   bool reverse, QString& PrevSkipVALUEOut, QString& PrevGETVALUEOut) const;

private:
    std::optional<QString> scan(const QString& str, const QString& secondparam, bool once, bool GreedyMode,
                                bool reverse, QString& PrevSkipVALUEOut, QString& PrevGETVALUEOut) const;

    enum class Form { SkipTail, GetTail, WholeText, Scan };
    struct Parsed;
    QString pattern_;  // wildcards folded; lower-cased for the whole-text and scanned forms ignoring case
    bool ignorecase_;
    Form form_ = Form::Scan;
    std::shared_ptr<const Parsed> parsed_;  // the scanned form cut into literals and wildcards
    bool hasGet_ = false;
};

// Forward matcher: the text with every match replaced (or, for a pattern with "{get}", the replace
// part filled from the first capture, empty without a match). The out values are the skipped values
// joined by "[PSVALUESEP]" and the last capture. str as it is when the result would pass the text limit.
QString StringReplaceWithSkipGET(const QString& str, const QString& firstparam, const QString& secondparam,
                                 bool ignorecase, bool once, bool GreedyMode, QString& PrevSkipVALUEOut,
                                 QString& PrevGETVALUEOut);
// Reverse matcher: the same, scanning from the end of the text towards its start.
QString StringReplaceWithSkipGETRevMode(const QString& str, const QString& firstparam, const QString& secondparam,
                                        bool ignorecase, bool once, bool GreedyMode, QString& PrevSkipVALUEOut,
                                        QString& PrevGETVALUEOut);

// The pattern with adjacent wildcards folded into one ("{get}" next to "{skip}" becomes "{skip}").
QString DelSkipGETChain(const QString& Str);
// Tail matcher for a pattern ending in "{skip}": the text from the last occurrence of the literal on
// is replaced by the replace part with "{skip}" as the tail; unchanged without an occurrence and when
// the result would pass the text limit.
QString StringReplaceWithSkipRev(const QString& Str, const QString& firstparam, const QString& secondparam,
                                 bool ignorecase, QString& PrevSkipVALUEOut);
// Tail matcher for a pattern ending in "{get}": the replace part with "{get}" as the tail after the
// last occurrence of the literal; empty without an occurrence or without "{get}" in the replace part;
// Str as it is when the result would pass the text limit.
QString StringReplaceWithGETRev(const QString& Str, const QString& firstparam, const QString& secondparam,
                                bool ignorecase, QString& PrevGETVALUEOut);

// The valueindex-th value of a skipped-values list: 1 the first, 0 the last, empty beyond the count.
QString GETPrevSkipVALUEFromDATAStr(const QString& Str, int valueindex);
// `Str` with each "{skip(" N ")}" replaced by the N-th value of `PrevSkipVALUE`; std::nullopt when it
// would pass the text limit.
std::optional<QString> ApplySkipIndexedVALUEToFoEParam(const QString& PrevSkipVALUE, const QString& Str);

}  // namespace korvel
