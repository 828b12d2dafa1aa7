#pragma once

#include <QStringList>

// The tags of the project file and of the options file, in the orders the files use.
namespace korvel {

const QStringList& projectSaveOrder();
const QStringList& projectLoadOrder();
const QStringList& optionsOrder();

}  // namespace korvel
