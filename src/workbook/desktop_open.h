#pragma once

#include <QString>

// What the program hands to the desktop: a web page to the user's browser, a folder to the file
// manager, a file to the program the desktop opens it with. A desktop that has nothing to open it
// with gets a word through the host, never silence.
namespace korvel {

inline const QString kBrowserDidNotOpen = QStringLiteral("Не удалось открыть страницу в браузере системы!");
inline const QString kFileManagerDidNotOpen = QStringLiteral("Не удалось открыть проводник системы!");
inline const QString kFileDidNotOpen = QStringLiteral("Не удалось открыть файл программой системы!");

void openWebPageOnDesktop(const QString& address);
void openFolderOnDesktop(const QString& folder);
void openFileOnDesktop(const QString& path);

}  // namespace korvel
