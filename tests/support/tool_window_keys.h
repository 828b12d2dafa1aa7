#pragma once

// Keys of tool windows tried as the user presses them: the real main window is shown, a tool window
// is opened the way the user opens it and made active, and each key goes through Qt's shortcut map
// into the focused control of the active window.

#include "mainwindow/ui/command_registry.h"
#include "mainwindow/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <ostream>
#include <vector>

namespace korvel::testing {

// One step on the way to a window: a command of the main window, a click (left or right button) on
// a control of an open window, or (`shown`) a window that the program shows by itself.
struct Opener {
    const char* command = nullptr;
    const char* owner = nullptr;
    const char* control = nullptr;
    Qt::MouseButton button = Qt::LeftButton;
    const char* shown = nullptr;
};
inline Opener command(const char* name)
{
    return {name};
}
inline Opener click(const char* owner, const char* control, Qt::MouseButton button = Qt::LeftButton)
{
    return {nullptr, owner, control, button};
}
inline Opener shownByTheProgram(const char* window)
{
    return {nullptr, nullptr, nullptr, Qt::LeftButton, window};
}

// A key of a window. With `ownAction` the key must run that action of the window once; without, the
// key closes the window. In both cases the owner's action on the same key (`ownerAction` of window
// `owner`, the main window by default) must not run.
struct Key {
    Qt::Key key;
    const char* ownAction = nullptr;
    const char* ownerAction = nullptr;
    const char* owner = "Form1";
};

struct ToolWindow {
    const char* name;
    std::vector<Opener> open;
    std::vector<Key> keys;  // a closing key last
};

inline void PrintTo(const ToolWindow& t, std::ostream* out)
{
    *out << t.name;
}

inline QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

// Opens the windows on the way and makes the last one active, as the user's click on it would.
inline QWidget* openToolWindow(MainWindow& window, const ToolWindow& t)
{
    for (const Opener& step : t.open) {
        if (step.command) {
            QAction* a = window.commands().action(QLatin1String(step.command));
            EXPECT_TRUE(a && a->isEnabled()) << step.command;
            if (!a)
                return nullptr;
            a->trigger();
        } else if (step.shown) {
            QWidget* w = topLevel(step.shown);
            EXPECT_NE(w, nullptr) << step.shown;
            if (!w)
                return nullptr;
            w->show();
        } else {
            QWidget* owner = topLevel(step.owner);
            QWidget* control = owner ? owner->findChild<QWidget*>(QLatin1String(step.control)) : nullptr;
            EXPECT_NE(control, nullptr) << step.owner << "." << step.control;
            if (!control)
                return nullptr;
            QTest::mouseClick(control, step.button);
        }
        QApplication::processEvents();
    }
    QWidget* w = topLevel(t.name);
    if (!w)
        return nullptr;
    if (QApplication::activeWindow() != w)
        w->activateWindow();
    // Not qWaitForWindowActive: Qt counts a tool window active while its owner is.
    EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; })) << t.name;
    return w;
}

// A key as the user types it: into the focused control of the active window.
inline void pressKey(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

// Warnings logged while it lives.
class WarningLog {
public:
    WarningLog() : previous_(qInstallMessageHandler(&WarningLog::keep)) { current() = this; }
    ~WarningLog()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QStringList lines;

private:
    static WarningLog*& current()
    {
        static WarningLog* log = nullptr;
        return log;
    }
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (current() && type == QtWarningMsg)
            current()->lines << text;
    }
    QtMessageHandler previous_;
};

// Opens `t`, presses its keys and checks each one's effect; no key may be claimed twice.
inline void checkToolWindowKeys(MainWindow& window, const ToolWindow& t)
{
    WarningLog log;
    QWidget* w = openToolWindow(window, t);
    ASSERT_NE(w, nullptr) << t.name;
    ASSERT_EQ(QApplication::activeWindow(), w) << t.name;
    for (const Key& k : t.keys) {
        const std::string key = QKeySequence(k.key).toString().toStdString();
        std::optional<QSignalSpy> own;
        if (k.ownAction) {
            QAction* a = w->findChild<QAction*>(QLatin1String(k.ownAction));
            ASSERT_NE(a, nullptr) << t.name << " " << k.ownAction;
            own.emplace(a, &QAction::triggered);
        }
        std::optional<QSignalSpy> owner;
        if (k.ownerAction) {
            QWidget* ownerWindow = topLevel(k.owner);
            QAction* a = ownerWindow ? ownerWindow->findChild<QAction*>(QLatin1String(k.ownerAction)) : nullptr;
            ASSERT_NE(a, nullptr) << k.owner << " " << k.ownerAction;
            owner.emplace(a, &QAction::triggered);
        }
        pressKey(k.key);
        if (owner) {
            EXPECT_EQ(owner->count(), 0) << t.name << " " << key << ": " << k.owner << " took it";
        }
        if (own) {
            EXPECT_EQ(own->count(), 1) << t.name << " " << key << ": " << k.ownAction << " did not run";
        } else {
            EXPECT_FALSE(w->isVisible()) << t.name << " stays open on " << key;
        }
    }
    EXPECT_TRUE(log.lines.filter(QStringLiteral("Ambiguous")).isEmpty()) << log.lines.join(u'\n').toStdString();
}

}  // namespace korvel::testing
