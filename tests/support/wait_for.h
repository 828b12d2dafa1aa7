#pragma once

// Waiting in a test for work that finishes on other threads or in the event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace korvel {

// Runs events until `condition` holds; false when `ms` pass first.
inline bool waitFor(const std::function<bool()>& condition, int ms = 15000)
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
