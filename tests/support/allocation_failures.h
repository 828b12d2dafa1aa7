#pragma once

#include <cstddef>
#include <thread>

// Global allocation is replaced in the test binaries that link this, so that a test can make
// allocations fail.
namespace korvel {

// The next `count` allocations succeed, the ones after them fail; -1 lifts the limit.
void allowAllocations(int count);

// While set, every allocation on a thread other than `thread` fails: work handed to other threads runs
// out of memory, the caller's own does not. A default id lifts it.
void failAllocationsOffThread(std::thread::id thread);

// While set (not 0), every allocation of more than `bytes` fails and is counted: memory is short for a
// large block while small ones still come; 0 lifts it and clears the count. A test bounds the memory a
// step may take with it, and tells by the count whether the step tried to take more (even when the step,
// as it should, survives the failure). The ceiling covers operator new, and malloc too, where Qt's
// containers allocate, except in builds with a sanitizer, which brings its own malloc.
void failAllocationsOver(std::size_t bytes);
int refusedLargeAllocations();

}  // namespace korvel
