#pragma once

#include <QLatin1String>

namespace korvel {

// Gives a new control its object name and returns it, so that a window builds and names a control
// in one line.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace korvel
