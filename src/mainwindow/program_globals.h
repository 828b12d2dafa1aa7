#pragma once

#include <QString>

// Program-wide settings that the main window's creation fixes for the whole run.
namespace korvel {

// The caption of the main window: "KORVEL " and the version as shown.
QString programCaption();

// Whether the browser tools are offered: the build has the embedded browser (`builtWithBrowser`), the
// environment variable KORVEL_NO_BROWSER is unset or empty, and, for root, the engine's sandbox is off
// (QTWEBENGINE_DISABLE_SANDBOX=1 or "--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS).
bool browserToolsOffered(bool builtWithBrowser);

// Makes "," the decimal separator of every number the program formats through QLocale, whatever the
// user's regional settings say; digit grouping stays off.
void useProgramNumberFormat();

}  // namespace korvel
