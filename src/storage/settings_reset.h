#pragma once

#include <QList>
#include <QString>

#include <utility>

// "Сбросить все настройки": the most used tool settings of the project file back to fixed values.
namespace korvel {

// The tags the reset sets and their values as the project file stores them, in the order they are
// set. The stored places, the file manager, the notes, the scripts, the FTP settings, the comparison
// settings and the options file are not among them.
QList<std::pair<QString, QString>> projectResetValues();

// Applies every reset value through its window's binding, as if the user had set it (the windows'
// change and click handlers run). Writes nothing to disk and reports nothing; a tag no window has
// bound is skipped.
void ReSETPROjectSettings();

}  // namespace korvel
