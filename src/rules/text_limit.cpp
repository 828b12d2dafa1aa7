/*
 * Keeps the process-wide text limit and a per-thread refusal count, and measures patterns against
 * the limit before filling them. fillWithinLimit and fillPartWithinLimit hand their arithmetic to
 * fill and differ only in which characters they count besides the placeholders: all of them, or
 * all of them less the references unfilledReferencesSize finds. writtenSize uses the same scan on
 * a part that has no fill yet. passesTextLimit, fill and callers of textLimitMet all add to one
 * counter, which textLimitRefusals reads for the calling thread.
 */
#include "rules/text_limit.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace korvel {

namespace {

// Atomic so that setMaxTextSize on one thread and a read on another do not race; relaxed, as
// nothing else is published together with the value.
std::atomic<qsizetype> limit{kMaxTextSize};
// Per thread, so a caller reading the count before and after a step sees only the refusals met on
// its own thread.
thread_local std::uint64_t refusals = 0;

// `pattern` filled, with `otherSize` characters of it (besides the placeholders) counted.
std::optional<QString> fill(const QString& pattern, const QString& placeholder, const QString& value, qsizetype done,
                            qsizetype count, qsizetype otherSize)
{
    // Compared as quotients, so that a huge count times a long value cannot overflow.
    const qsizetype room = maxTextSize() - done - otherSize;
    // Example: limit 100, done 10 and otherSize 30 leave room 60; with count 4 the quotient is 15,
    // so a 15-character value fills to exactly 100 and a 16-character one is refused. A negative
    // room refuses even an empty value.
    if (room < 0 || value.size() > room / count) {
        textLimitMet();
        return std::nullopt;
    }
    QString filled = pattern;
    return filled.replace(placeholder, value);
}

}  // namespace

qsizetype maxTextSize()
{
    return limit.load(std::memory_order_relaxed);
}

void setMaxTextSize(qsizetype characters)
{
    limit.store(characters, std::memory_order_relaxed);
}

bool passesTextLimit(qsizetype size)
{
    if (size <= maxTextSize())
        return false;
    textLimitMet();
    return true;
}

void textLimitMet()
{
    ++refusals;
}

std::uint64_t textLimitRefusals()
{
    return refusals;
}

std::optional<QString> fillWithinLimit(const QString& pattern, const QString& placeholder, const QString& value,
                                       qsizetype done)
{
    const qsizetype count = pattern.count(placeholder);
    if (count == 0)
        return pattern;
    return fill(pattern, placeholder, value, done, count, pattern.size() - count * placeholder.size());
}

qsizetype unfilledReferencesSize(QStringView part, QStringView except)
{
    static constexpr std::array<QStringView, 7> words = {u"{prevskip}", u"{prevget}", u"{skip}", u"{get}",
                                                         u"{multiget}", u"{text}", u"{ctext}"};
    struct Bracket {
        QStringView opener, closer;
    };
    static constexpr std::array<Bracket, 4> brackets = {{{u"{VARIABLE(", u")}"},
                                                         {u"{prevskip(", u")}"},
                                                         {u"{skip(", u")}"},
                                                         {u"{SETVARIABLE(", u")}:"}}};
    // Past the last closer of a kind nothing closes: so a part full of openers is not searched once for each.
    std::array<qsizetype, brackets.size()> lastClose{};
    for (std::size_t i = 0; i < brackets.size(); ++i)
        lastClose[i] = part.lastIndexOf(brackets[i].closer);
    // The length of the reference at `at`; 0 when none begins there.
    auto referenceAt = [&](qsizetype at) -> qsizetype {
        const QStringView rest = part.mid(at);
        for (QStringView word : words) {
            if (rest.startsWith(word))
                return word.size();
        }
        for (std::size_t i = 0; i < brackets.size(); ++i) {
            const Bracket& b = brackets[i];
            if (!rest.startsWith(b.opener))
                continue;
            const qsizetype from = at + b.opener.size();
            if (from > lastClose[i])
                return 0;
            // Example: "{VARIABLE(x)}" at 0 has a 10-character opener, so from is 10; the closer
            // is found at 11, giving 11 + 2 − 0 = 13 characters, the whole reference.
            return part.indexOf(b.closer, from) + b.closer.size() - at;
        }
        return 0;
    };
    qsizetype size = 0;
    // The scan resumes after a whole reference, so a "{" inside it is not counted again; after a
    // plain "{" it moves on by one character.
    for (qsizetype at = part.indexOf(u'{'); at >= 0;) {
        if (!except.isEmpty() && part.mid(at).startsWith(except)) {
            at = part.indexOf(u'{', at + except.size());
            continue;
        }
        const qsizetype length = referenceAt(at);
        size += length;
        at = part.indexOf(u'{', at + std::max<qsizetype>(length, 1));
    }
    return size;
}

qsizetype writtenSize(QStringView part)
{
    return part.size() - unfilledReferencesSize(part);
}

std::optional<QString> fillPartWithinLimit(const QString& pattern, const QString& placeholder, const QString& value,
                                           qsizetype done)
{
    const qsizetype count = pattern.count(placeholder);
    if (count == 0)
        return pattern;
    // The placeholder is passed as `except`: a placeholder such as "{get}" would otherwise be
    // subtracted once in count * placeholder.size() and a second time as a reference.
    const qsizetype other = pattern.size() - count * placeholder.size() - unfilledReferencesSize(pattern, placeholder);
    return fill(pattern, placeholder, value, done, count, other);
}

}  // namespace korvel
