#pragma once

// Finding a window's control by object name in a test.

#include <gtest/gtest.h>

#include <QLatin1String>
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

}  // namespace korvel
