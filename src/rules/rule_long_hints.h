#pragma once

#include <QList>
#include <QString>

// The worked examples of the rule-list editor's long hints, kept as data so that each can be checked
// against the interpreter.
namespace korvel {

struct HintExample {
    QString rules;    // one or more rule lines (CR LF between them)
    QString input;
    QString result;   // what extendedreplace gives with ignorecase on
    QString note;     // shown in parentheses after the result; may be empty
};

// The examples shown in the long hint of `buttonName` (none for buttons without examples).
QList<HintExample> longHintExamples(const QString& buttonName);

}  // namespace korvel
