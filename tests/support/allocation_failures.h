#pragma once

#include <thread>

// Global allocation is replaced in the test binaries that link this, so that a test can make
// allocations fail.
namespace korvel {

// The next `count` allocations succeed, the ones after them fail; -1 lifts the limit.
void allowAllocations(int count);

// While set, every allocation on a thread other than `thread` fails: work handed to other threads runs
// out of memory, the caller's own does not. A default id lifts it.
void failAllocationsOffThread(std::thread::id thread);

}  // namespace korvel
