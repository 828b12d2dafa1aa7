#pragma once

class QWidget;

namespace korvel {

// Gives `window` an action "Esc"-key that closes it, also while `editor` (which would take Esc for
// itself) has the focus. `actionName` is the action's object name.
void closeOnEscape(QWidget* window, QWidget* editor, const char* actionName);
// Gives `window` an action "Esc"-key, named `actionName`, that closes it.
void closeOnEscape(QWidget* window, const char* actionName);

}  // namespace korvel
