#pragma once

class QFileDialog;

namespace korvel {

// Qt's own file dialog writes sizes and dates in its list as the system locale does ("5 bytes",
// "14 Dec 2026 11:32"), which need not be Russian: the dialog then lists them as the Russian locale
// writes them, whatever the system's. Its words come from Qt's catalogues
// (installRussianQtTranslations). Its detail columns are as wide as those texts, whatever layout Qt
// saved, and the dialog wide enough to show every column; where the screen is too narrow for that the
// names column is narrowed. A platform dialog is left as it is.
void showRussianFileDetails(QFileDialog& dialog);

}  // namespace korvel
