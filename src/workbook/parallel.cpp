/*
 * Runs numbered shares of work on fresh threads plus the calling one, and rethrows the first
 * failure by share number once all have joined.
 */
#include "workbook/parallel.h"

#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace korvel {

int workerThreads()
{
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    // One slot per share, each written only by its own share, so no lock is needed.
    std::vector<std::exception_ptr> errors(count);
    auto share = [&](std::size_t k) {
        try {
            work(k);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(count - 1);
    std::size_t started = 1;
    try {
        for (; started < count; ++started)
            workers.emplace_back(share, started);
    } catch (...) {
        // No thread to be had (a limit on threads or on memory): the calling thread does the rest.
    }
    // Share 0 runs here while the started threads work, and so do any shares whose threads failed
    // to start.
    share(0);
    for (std::size_t k = started; k < count; ++k)
        share(k);
    for (std::thread& w : workers)
        w.join();
    // Scanned in share order, so the lowest-numbered failure is raised and later ones are dropped.
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

}  // namespace korvel
