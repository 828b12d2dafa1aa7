#pragma once

#include <QString>

// Program-wide settings that the main window's creation fixes for the whole run.
namespace korvel {

// The caption of the main window: "KORVEL " and the version as shown.
QString programCaption();

// Why the browser tools are not offered, as the word their keys say ("" when they are offered): the
// build lacks the embedded browser (`builtWithBrowser` false), the environment variable
// KORVEL_NO_BROWSER is set, or the program runs as root with the engine's sandbox on (it is off with
// QTWEBENGINE_DISABLE_SANDBOX=1 or "--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS).
QString browserToolsOffWord(bool builtWithBrowser);

// Makes "," the decimal separator of every number the program formats through QLocale, whatever the
// user's regional settings say; digit grouping stays off.
void useProgramNumberFormat();

}  // namespace korvel
