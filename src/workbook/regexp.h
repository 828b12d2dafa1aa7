#pragma once

#include <QRegularExpression>
#include <QString>

namespace korvel {

// Compiles a pattern written in the syntax users know from the Windows program: "." matches line
// breaks, "\w", "\d" and "\b" understand Cyrillic, and a range "а-я" also covers "ё" ("А-Я" covers
// "Ё"). The result may be invalid (check isValid()); nothing is reported.
QRegularExpression makeUserRegExp(const QString& pattern, bool ignoreCase = false);

// Matching with a bounded cost: false for no match and for a match that fails (a pathological
// pattern hits the engine's backtracking limit instead of hanging).
bool userRegExpSearch(const QRegularExpression& re, const QString& text);

}  // namespace korvel
