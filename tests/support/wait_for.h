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

// Runs the events posted so far and, `depth` times over, those that they posted in turn: a chain of
// queued calls no deeper than that has run to its end, however busy the machine.
inline void runPostedEvents(int depth = 3)
{
    for (int i = 0; i < depth; ++i)
        QCoreApplication::sendPostedEvents();
}

}  // namespace korvel
