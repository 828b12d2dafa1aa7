#pragma once

// Finding a window's own control or action by object name. Tool windows are children of the main
// window and reuse control names ("ToolBar2", "Label3", "Button6"), so a plain findChild can land in
// another window.

#include <QAction>
#include <QObject>
#include <QWidget>

namespace korvel {

template <typename T>
T* ownChild(const QWidget& window, const QString& name)
{
    for (T* candidate : window.findChildren<T*>(name)) {
        QObject* o = candidate;
        while (o && !o->isWidgetType())
            o = o->parent();
        if (o && static_cast<QWidget*>(o)->window() == &window)
            return candidate;
    }
    return nullptr;
}

}  // namespace korvel
