#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The size a rule step may leave its text. A step whose result would pass it is abandoned like a
// failed one and the text stays as it was, so rules that grow the text cannot exhaust the memory.
// A step that builds a growing result piece by piece asks passesTextLimit as it grows and gives up
// at once, instead of building the oversized text first.
namespace korvel {

// 2^27 characters: 256 MB of text.
constexpr qsizetype kMaxTextSize = qsizetype(1) << 27;

// The limit in force: kMaxTextSize unless set otherwise. A test sets a small one, so that a runaway
// step shows within a small allocation.
qsizetype maxTextSize();
void setMaxTextSize(qsizetype characters);

// True when a text of `size` characters passes the limit in force.
bool passesTextLimit(qsizetype size);

// A step that gives up at the limit leaves its text as it was and says nothing. So that its caller can
// tell it from a step that had nothing to change, every refusal is counted on the thread that meets it:
// passesTextLimit true, a fill refused, and textLimitMet() where a step finds its room used up itself.
void textLimitMet();
std::uint64_t textLimitRefusals();

// `pattern` with every `placeholder` replaced by `value`; std::nullopt, before anything is built, when
// `done` characters and the filled pattern together would pass the limit. A pattern that repeats its
// placeholder many times thus never builds a text the step could not keep.
std::optional<QString> fillWithinLimit(const QString& pattern, const QString& placeholder, const QString& value,
                                       qsizetype done = 0);

// The characters of `part` that its references to values of the call take as written: "{VARIABLE(",
// "{prevskip(" and "{skip(" each through the nearest ")}" after it, and "{prevskip}", "{prevget}",
// "{skip}", "{get}", "{multiget}", "{text}", "{ctext}"; occurrences of `except` are left out of the count.
// A later fill puts a value in their place, counted when it is filled. The head of a variable setting,
// "{SETVARIABLE(" through its ")}:", counts with them: it is never written either.
qsizetype unfilledReferencesSize(QStringView part, QStringView except = {});

// The size a rule part counts towards the limit while fills are still to come: its references count as
// nothing, since what the step writes in their place is counted when it is filled.
qsizetype writtenSize(QStringView part);

// fillWithinLimit for a rule part that later fills complete: the pattern's other references count as
// nothing, so a part is never refused for the written length of a reference whose value is short.
std::optional<QString> fillPartWithinLimit(const QString& pattern, const QString& placeholder, const QString& value,
                                           qsizetype done = 0);

}  // namespace korvel
