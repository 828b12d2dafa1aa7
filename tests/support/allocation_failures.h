#pragma once

#include <cstddef>
#include <thread>

// Global allocation is replaced in the test binaries that link this, so that a test can make
// allocations fail.
namespace korvel {

// The next `count` allocations succeed, the ones after them fail; -1 lifts the limit.
void allowAllocations(int count);

// While set (not 0), every allocation of more than `bytes` fails: memory is short for a large block
// while small ones still come. 0 lifts it.
void failAllocationsOver(std::size_t bytes);

// While set, every allocation on a thread other than `thread` fails: work handed to other threads runs
// out of memory, the caller's own does not. A default id lifts it.
void failAllocationsOffThread(std::thread::id thread);

}  // namespace korvel
