#pragma once

#include <cstddef>
#include <functional>

// Work spread over threads by the big-table code (loading, sorting).
namespace korvel {

// The threads such work may use: the global thread pool's maximum (all cores unless set lower).
int workerThreads();

// Calls work(0) .. work(count - 1), each on its own thread (work(0) on the calling one), and returns
// when all have returned. A share whose thread cannot be started runs on the calling thread instead.
// When shares throw, the exception of the lowest-numbered of them is raised here, after every share
// has ended.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace korvel
