#pragma once

#include <QString>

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

// `pattern` with every `placeholder` replaced by `value`; std::nullopt, before anything is built, when
// `done` characters and the filled pattern together would pass the limit. A pattern that repeats its
// placeholder many times thus never builds a text the step could not keep.
std::optional<QString> fillWithinLimit(const QString& pattern, const QString& placeholder, const QString& value,
                                       qsizetype done = 0);

}  // namespace korvel
