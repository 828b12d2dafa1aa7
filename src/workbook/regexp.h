#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace korvel {

// Compiles a pattern written in the syntax users know from the Windows program: "." matches line
// breaks, "\w", "\d" and "\b" understand Cyrillic, and a range "а-я" also covers "ё" ("А-Я" covers
// "Ё"). The result may be invalid (check isValid()); nothing is reported.
QRegularExpression makeUserRegExp(const QString& pattern, bool ignoreCase = false);

// Matching with a bounded cost: false for no match and for a match that fails (a pathological
// pattern hits the engine's backtracking limit instead of hanging).
bool userRegExpSearch(const QRegularExpression& re, const QString& text);

// Every match of `re` in `text` replaced by `replacement`, in which "$0" and "$&" stand for the whole
// match, "$1" to "$9" and "${N}" for a group ("\$" and "\\" for "$" and "\"). std::nullopt when the
// expression is invalid, a match fails in the engine (its backtracking limit) or the whole pass runs
// longer than `budgetMs`: a pathological expression never hangs the caller.
std::optional<QString> userRegExpReplace(const QRegularExpression& re, const QString& text,
                                         const QString& replacement, int budgetMs = 2000);

}  // namespace korvel
