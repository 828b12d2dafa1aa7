#include "workbook/run_pump.h"

#include "workbook/host.h"

#include <time.h>

namespace korvel {

namespace {

// The coarse monotonic clock: a few milliseconds fine, and cheap enough to read on every row of a
// million-row save.
qint64 nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

}  // namespace

RunPump::RunPump(long long every) : every_(every), lastMs_(nowMs()) {}

bool RunPump::overdue() const
{
    return nowMs() - lastMs_ >= kIntervalMs;
}

void RunPump::pump()
{
    host().pump();
    // Counted from the end of the pump: a long stretch of events there is no work of the run.
    lastMs_ = nowMs();
}

}  // namespace korvel
