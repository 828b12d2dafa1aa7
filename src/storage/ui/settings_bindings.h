#pragma once

#include <QList>
#include <QString>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QsciScintilla;

// Binds controls of a window to their tags in the settings registry, in the value forms the settings
// files use. Each binding lives as long as its control.
namespace korvel {

void bindLineEdit(const QString& tag, QLineEdit* edit);
// `fallback`: the value a stored text that is no integer sets (otherwise such a value changes nothing).
void bindSpinBox(const QString& tag, QSpinBox* spin, std::optional<int> fallback = std::nullopt);
// A check box, or a checkable tool button's down state.
void bindCheck(const QString& tag, QAbstractButton* button);
void bindPlainText(const QString& tag, QPlainTextEdit* edit);
void bindScintilla(const QString& tag, QsciScintilla* editor);
void bindListItems(const QString& tag, QListWidget* list);
void bindListIndex(const QString& tag, QListWidget* list);
// Buttons numbered 1..n in the given order; the value is the number of the checked one.
void bindRadioGroup(const QString& tag, const QList<QRadioButton*>& buttons);

}  // namespace korvel
