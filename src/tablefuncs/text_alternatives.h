#pragma once

#include <QString>

#include <functional>

// Cell-text helpers of the table functions: random alternatives in braces and repeated values in a cell.
namespace korvel {

// Picks an index in 0..count-1 (count >= 1). The program uses a uniform random choice; tests install
// their own with setRandomChoice.
using RandomChoice = std::function<int(int count)>;
// Installs `choice` as the source of every later expansion; an empty function restores the random one.
void setRandomChoice(RandomChoice choice);

// Expands each group "{a|b|c}" into one of its alternatives, inner groups first. An empty last
// alternative ("{a|}") is never picked; a group without "|" stays with its braces. Never fails.
QString elevaterandomwords(const QString& str);

// The values of `str` cut at `inputSeparator`, trimmed, empty ones and case-insensitive repeats dropped
// (the first spelling kept), joined by `outputSeparator`. "{br}" in either separator stands for a line
// break. Never fails.
QString deletedublicatewordsintext(const QString& str, const QString& inputSeparator, const QString& outputSeparator);

}  // namespace korvel
