#pragma once

class QCoreApplication;
class QTranslator;

namespace korvel {

// Installs Qt's own Russian texts (standard buttons such as the exit question's Yes / No / Cancel,
// the file dialogs, the context menus of text fields) whatever the system locale: the program speaks
// Russian throughout. Returns the translator (owned by `app`), nullptr when the Russian catalogue is
// not installed (Debian's qt6-translations-l10n).
QTranslator* installRussianQtTranslations(QCoreApplication& app);

}  // namespace korvel
