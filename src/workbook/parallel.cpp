#include "workbook/parallel.h"

#include <QThreadPool>

#include <algorithm>
#include <thread>
#include <vector>

namespace korvel {

int workerThreads()
{
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::vector<std::thread> workers;
    for (std::size_t k = 1; k < count; ++k)
        workers.emplace_back(work, k);
    if (count > 0)
        work(0);
    for (std::thread& w : workers)
        w.join();
}

}  // namespace korvel
