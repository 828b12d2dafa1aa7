#pragma once

#include <QList>

class QCoreApplication;
class QTranslator;

namespace korvel {

// Installs Qt's own Russian texts (standard buttons such as the exit question's Yes / No / Cancel,
// the file dialogs, the context menus of text fields, the embedded browser's page menu) whatever the
// system locale, the same words for the context menu of every QScintilla editor, and the words Qt's
// catalogue lacks for the file dialog's list (a folder's type): the program speaks Russian throughout. Returns the translators installed (owned by `app`); a catalogue that is
// not installed (Debian's qt6-translations-l10n) is left out.
QList<QTranslator*> installRussianQtTranslations(QCoreApplication& app);

}  // namespace korvel
