#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStatusBar;
class QWidget;
class QsciScintilla;

// Helpers on standard controls that many windows share: spin boxes, editor search, number stepping
// and list boxes. The text work is done by the core helpers; these only read and set the controls.
namespace korvel {

// A spin box named `name` holding `value` within `minimum` .. `maximum`, with the hint as its tooltip.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value, const QString& hint = {});
// An editor of HTML-like text: UTF-8, HTML highlighting, CR LF line ends, word wrap and line numbers
// `numberDigits` wide.
void setupHtmlEditor(QsciScintilla* editor, int numberDigits);
// Selects the next occurrence of SubStrToFind ("{br}" = line break) in the editor; after the last
// one, with FindNext, asks whether to search from the top.
void MakeSynEditSearch_NEW(QsciScintilla* SE, const QString& SubStrToFind, bool FindNext, bool IgnoreCase);
// Steps the integer in the edit by one within MinValue .. MaximalValue; leaves a non-integer alone.
void IncDecEditIntValue(QLineEdit* Edit1, int MinValue, int MaximalValue, bool IsINC);
// Splits Str at Separator into the list box (shown once it holds two items) and returns the first item.
QString GetFirstAndSplitToLB(const QString& Str, const QString& Separator, QListWidget* LB3);
// Selects in LB2 every item sharing a word with LB1's selected item; InfoLabel shows the count.
void ListBox12WordHighLight(QListWidget* LB1, QListWidget* LB2, QLabel* InfoLabel);
// Selects every item containing Str (case ignored) and scrolls to the first; InfoLabel shows the count.
void SearchToLB(const QString& Str, QListWidget* LB1, QLabel* InfoLabel);
// As SearchToLB, with the count in the SBi-th label of the status bar.
void SearchToLB2(const QString& Str, QListWidget* LB1, QStatusBar* SB, int SBi);

}  // namespace korvel
