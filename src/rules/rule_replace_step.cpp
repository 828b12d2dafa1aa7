/*
 * Carries out one find/replace rule step. ReplacePlan's constructor prepares the find part once:
 * it strips the scope words into a shared ReplaceScope, then picks a regular expression for "re:"
 * finds, a wildcard matcher for "{skip}" or "{get}", or a lower-cased find for case-blind plain
 * matching. A Run then walks the text in three levels: each line in line mode, each span when a
 * scope is set, and each target through the chosen matcher. WildcardValues is shared with the
 * caller and RegExpBudget bounds the regular expression's work. Each level checks its running size
 * against the text limit and gives std::nullopt rather than build a longer text.
 */
#include "rules/rule_replace_step.h"

#include "rules/scope_rules.h"
#include "rules/text_limit.h"
#include "rules/wildcard_rules.h"
#include "workbook/letter_case.h"
#include "workbook/regexp.h"
#include "workbook/run_pump.h"
#include "workbook/text_helpers.h"

#include <QStringList>

namespace korvel {

// What part of the text a replace step works on.
enum class ScopeKind { None, Tag, OutsideTags, Segment };

// tag and plus serve the Tag scope, start and end the Segment scope; kind says which of them is
// used.
struct ReplaceScope {
    ScopeKind kind = ScopeKind::None;
    QString tag;
    bool plus = false;
    QString start, end;
};

namespace {

const QString kTextStart = QStringLiteral("{textstart}");
const QString kTextEnd = QStringLiteral("{textend}");
const QString kText = QStringLiteral("{text}");

// Reads the scope words out of the find part; [SEGMENT] wins over {avoidhtmltags}, which wins over
// the tag scope.
ReplaceScope readScope(QString& find)
{
    ReplaceScope scope;
    // A find with neither brace nor bracket cannot hold a scope word, so it is left untouched.
    if (!find.contains(u'{') && !find.contains(u'['))
        return scope;
    bool tagScope = false, outside = false, segment = false;
    // "{intag}" is tried first, so it wins when both words appear. The text in front of the word
    // becomes the tag, and it is cut from the find with the word: "b{intag}x" gives tag "b" and
    // find "x".
    for (const QString& word : {QStringLiteral("{intag}"), QStringLiteral("{intag+}")}) {
        const qsizetype at = find.indexOf(word);
        if (at < 0)
            continue;
        scope.tag = find.left(at);
        // Size 8 is "{intag+}"; "{intag}" has 7.
        scope.plus = word.size() == 8;
        find = find.mid(at + word.size());
        tagScope = true;
        break;
    }
    if (find.contains(QStringLiteral("{avoidhtmltags}"))) {
        find.remove(QStringLiteral("{avoidhtmltags}"));
        outside = true;
    }
    if (find.contains(QStringLiteral("[SEGMENT]"))) {
        find.remove(QStringLiteral("[SEGMENT]"));
        // The boundaries are read out of the find first and then cut from it, so neither "{start}"
        // nor "{end}" blocks stay in the text that is searched for.
        scope.start = GETBoundariedPartOfTheString(find, QStringLiteral("{start}"), QStringLiteral("{/start}"));
        scope.end = GETBoundariedPartOfTheString(find, QStringLiteral("{end}"), QStringLiteral("{/end}"));
        find = CutBoundariedPartOfTheString(find, QStringLiteral("{start}"), QStringLiteral("{/start}"));
        find = CutBoundariedPartOfTheString(find, QStringLiteral("{end}"), QStringLiteral("{/end}"));
        segment = true;
    }
    // A tag read above is still cut from the find even when Segment or OutsideTags takes
    // precedence over it.
    scope.kind = segment ? ScopeKind::Segment : outside ? ScopeKind::OutsideTags : tagScope ? ScopeKind::Tag
                                                                                          : ScopeKind::None;
    return scope;
}

// The finders use 1-based positions, both in `from` and in `pos`; with no scope, nothing is found.
void findSpan(const QString& text, const ReplaceScope& scope, int from, int& pos, int& length, bool& found)
{
    switch (scope.kind) {
    case ScopeKind::Tag:
        GETReplaceInTagCoords(text, scope.tag, from, pos, length, found, scope.plus);
        break;
    case ScopeKind::OutsideTags:
        GETAvoidHTMLSegmentCoords(text, from, pos, length, found);
        break;
    case ScopeKind::Segment:
        GETSegmentReplaceCoords(text, scope.start, scope.end, from, pos, length, found);
        break;
    case ScopeKind::None:
        found = false;
        break;
    }
}

bool equalsMaybeIgnoringCase(QStringView a, QStringView b, bool ignoreCase)
{
    // Different lengths never match, and case folding is done unit by unit through lowerUnit.
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lowerUnit(a[i]) != lowerUnit(b[i]))
            return false;
    }
    return true;
}

}  // namespace

// One run of a plan over a text, with the call's wildcard values and the line's budget.
class ReplacePlan::Run {
public:
    // Only references are held; a Run lives within one ReplacePlan::run call.
    Run(const ReplacePlan& plan, WildcardValues& values, RegExpBudget& budget)
        : plan_(plan), scope_(*plan.scope_), values_(values), budget_(budget)
    {
    }

    std::optional<QString> run(const QString& text)
    {
        if (!plan_.settings_.lineMode)
            return onScoped(text);
        const QStringList lines = splitLines(text);
        // With no lines to split, the whole text is handled as a single target.
        if (lines.isEmpty())
            return onScoped(text);
        QStringList out;
        out.reserve(lines.size());
        // The -2 takes off the break before the first line: lines of sizes 3 and 4 give -2 + 5 + 6
        // = 9, which is 3 + 2 + 4.
        qsizetype size = -2;  // of the lines joined so far
        for (const QString& line : lines) {
            pumpUnlessBudgeted();
            std::optional<QString> r = onScoped(line);
            if (!r)
                return std::nullopt;
            size += r->size() + 2;
            if (passesTextLimit(size))
                return std::nullopt;
            out << *r;
        }
        return joinLines(out);
    }

private:
    // Lets the run's events through between lines and spans. A regular expression's step is bounded by
    // its budget, which the time of the events would spend: it lets none through.
    void pumpUnlessBudgeted() const
    {
        if (!plan_.regExp_)
            pumpInsideCell();
    }

    // The span finders read the text only from the position they are given, and the next search
    // starts right after the result put in the last span's place: so the spans can be found in the
    // target as it came and the result built piece by piece, in one pass over a long page.
    std::optional<QString> onScoped(const QString& target)
    {
        if (scope_.kind == ScopeKind::None)
            return onTarget(target);
        QStringList pieces;
        qsizetype size = 0;  // of the pieces
        qsizetype copied = 0;
        // Starts at 1 because the finders count positions from 1; pos - 1 below turns a found span
        // into a 0-based index.
        int from = 1;
        while (true) {
            pumpUnlessBudgeted();
            int pos = 0, length = 0;
            bool found = false;
            findSpan(target, scope_, from, pos, length, found);
            if (!found)
                break;
            std::optional<QString> r = onTarget(target.mid(pos - 1, length));
            if (!r)
                return std::nullopt;
            // Each pass adds the untouched text since the last span, then the span's result; the
            // size check covers both.
            pieces << target.mid(copied, pos - 1 - copied) << *r;
            size += pos - 1 - copied + r->size();
            if (passesTextLimit(size))
                return std::nullopt;
            copied = pos - 1 + length;
            if (pos + length <= from)
                break;  // the search always moves on; stop should a span ever not
            from = pos + length;
        }
        // With no span found the target comes back unchanged, without being rebuilt.
        if (pieces.isEmpty())
            return target;
        pieces << target.mid(copied);
        return pieces.join(QString());
    }

    std::optional<QString> onTarget(const QString& target)
    {
        // The regular-expression path gets the line's budget and the text limit of its own, and it
        // leaves the skip and get caches as they are.
        if (plan_.regExp_)
            return userRegExpReplace(*plan_.regExp_, target, plan_.replace_, budget_, maxTextSize());
        std::optional<QString> result = onTargetPlain(target);
        if (!result)
            return std::nullopt;
        // Only after a successful plain or wildcard step are the caches refreshed from the values
        // that step left.
        if (!values_.PrevSkipVALUE.isEmpty())
            values_.PrevSkipVALUECACHE = GETPrevSkipVALUEFromDATAStr(values_.PrevSkipVALUE, 0);
        if (!values_.PrevGETVALUE.isEmpty())
            values_.PrevGETVALUECACHE = values_.PrevGETVALUE;
        return result;
    }

    // The target after the step; std::nullopt when the result would pass the text limit.
    std::optional<QString> onTargetPlain(const QString& target)
    {
        const QString& find = plan_.find_;
        const QString& replace = plan_.replace_;
        const ReplaceSettings& settings = plan_.settings_;
        const bool ignoreCase = settings.ignoreCase;
        if (!find.contains(u'{'))  // every wildcard and whole-text word is written in braces
            return fastReplace(target);
        if (plan_.wildcard_) {
            return plan_.wildcard_->replace(target, replace, settings.once, settings.greedy, settings.reverse,
                                            values_.PrevSkipVALUE, values_.PrevGETVALUE);
        }
        const bool fromStart = find.startsWith(kTextStart), toEnd = find.endsWith(kTextEnd);
        // Both words: the target is replaced only when it is the middle in full;
        // "{textstart}abc{textend}" matches the target "abc" and nothing else.
        if (fromStart && toEnd && find.size() >= kTextStart.size() + kTextEnd.size()) {
            const QStringView middle =
                QStringView(find).mid(kTextStart.size(), find.size() - kTextStart.size() - kTextEnd.size());
            return equalsMaybeIgnoringCase(target, middle, ignoreCase) ? replace : target;
        }
        if (fromStart) {
            const QStringView head = QStringView(find).mid(kTextStart.size());
            // Example: find "{textstart}ab" on "abc" gives the replacement followed by "c". Brace
            // words after "{textstart}" are compared as literal text.
            if (target.size() >= head.size() && equalsMaybeIgnoringCase(QStringView(target).left(head.size()), head,
                                                                         ignoreCase))
                return replace + target.mid(head.size());
            return target;
        }
        if (toEnd) {
            // The same at the end: find "bc{textend}" on "abc" gives "a" followed by the
            // replacement.
            const QStringView tail = QStringView(find).left(find.size() - kTextEnd.size());
            if (target.size() >= tail.size()
                && equalsMaybeIgnoringCase(QStringView(target).right(tail.size()), tail, ignoreCase))
                return target.left(target.size() - tail.size()) + replace;
            return target;
        }
        if (find == kText) {
            if (ClearStringTails(target).isEmpty())
                return target;
            // The size is known in advance: replace "<{text}>" (8) with target "ab" gives 8 + 1 ×
            // (2 - 6) = 4, the size of "<ab>".
            if (passesTextLimit(replace.size() + replace.count(kText) * (target.size() - kText.size())))
                return std::nullopt;
            QString r = replace;
            return r.replace(kText, target);
        }
        // The replacement is used only when ClearStringTails leaves nothing of the target.
        if (find == u"{niltext}")
            return ClearStringTails(target).isEmpty() ? replace : target;
        // Any other brace word that reaches this point is searched for as literal text.
        return fastReplace(target);
    }

    std::optional<QString> fastReplace(const QString& target) const
    {
        const bool lowered = plan_.settings_.ignoreCase;
        // lowerFind_ is set exactly when ignoreCase is on and the find is neither "re:" nor
        // wildcard, and those two kinds never reach this point; without [ONCE] every occurrence is
        // replaced.
        return FastReplaceWithin(target, lowered ? plan_.lowerFind_ : plan_.find_, plan_.replace_,
                                 !plan_.settings_.once, lowered, maxTextSize());
    }

    const ReplacePlan& plan_;
    const ReplaceScope& scope_;
    WildcardValues& values_;
    RegExpBudget& budget_;
};

ReplacePlan::ReplacePlan(const QString& firstparam, const QString& secondparam, const ReplaceSettings& settings)
    : find_(firstparam), replace_(secondparam), settings_(settings), scope_(std::make_shared<ReplaceScope>())
{
    *scope_ = readScope(find_);
    if (find_.startsWith(QStringLiteral("re:")))
        regExp_ = cachedUserRegExp(find_.mid(3));
    else if (find_.contains(QStringLiteral("{skip}")) || find_.contains(QStringLiteral("{get}")))
        wildcard_.emplace(find_, settings_.ignoreCase);
    else if (settings_.ignoreCase)
        lowerFind_ = AnsiLowerCase(find_);
}

// A fresh Run on each call lets one plan be used on many texts.
std::optional<QString> ReplacePlan::run(const QString& text, WildcardValues& values, RegExpBudget& budget) const
{
    return Run(*this, values, budget).run(text);
}



// Builds a plan for a single use and throws it away after the step.
std::optional<QString> runReplaceStep(const QString& text, const QString& firstparam, const QString& secondparam,
                                      const ReplaceSettings& settings, WildcardValues& values, RegExpBudget& budget)
{
    return ReplacePlan(firstparam, secondparam, settings).run(text, values, budget);
}

}  // namespace korvel
