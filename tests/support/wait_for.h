#pragma once

// Waiting in a test for work that finishes on other threads or in the event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace korvel {

// How long a test waits for something that must happen: long enough for a busy machine, so that
// only a hang ends the wait. Qt's own waits (QTest::qWaitFor, qWaitForWindowActive) get it too.
inline constexpr int kSharedWaitMs = 15000;

// Runs events until `condition` holds; false when `ms` pass first.
inline bool waitFor(const std::function<bool()>& condition, int ms = kSharedWaitMs)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

}  // namespace korvel
