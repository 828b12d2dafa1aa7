#pragma once

// Finding a window's controls by object name and reading them in a test.

#include <gtest/gtest.h>

#include <QLatin1String>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

namespace korvel {

// The control of `window` named `name`; a failed expectation (and null) when there is none.
template <typename T>
T* child(const QWidget& window, const char* name)
{
    T* w = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The list's items, top to bottom.
inline QStringList texts(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

}  // namespace korvel
