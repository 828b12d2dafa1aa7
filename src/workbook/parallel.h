#pragma once

#include <cstddef>
#include <functional>

// Work spread over threads by the big-table code (loading, sorting).
namespace korvel {

// The threads such work may use: the global thread pool's maximum (all cores unless set lower).
int workerThreads();

// Calls work(0) .. work(count - 1), each on its own thread (work(0) on the calling one), and returns
// when all have returned.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace korvel
