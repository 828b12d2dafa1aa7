#pragma once

#include <QString>

namespace korvel {

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 ShowItems),
// or opens its folder when no file manager answers that call. No shell and no command line is built
// from the name. When neither worked, says so: "Не удалось открыть проводник системы!".
void showFileInFolder(const QString& fileName);

}  // namespace korvel
