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

// The cell whose work runs on this thread now: its run's pump and stop.
struct Cell {
    RunPump* pump = nullptr;
    const bool* stop = nullptr;
};

thread_local Cell t_cell;

// Sets the cell of this thread for its own life and puts back the one before.
class CellScope {
public:
    explicit CellScope(Cell cell) : before_(t_cell) { t_cell = cell; }
    ~CellScope() { t_cell = before_; }
    CellScope(const CellScope&) = delete;
    CellScope& operator=(const CellScope&) = delete;

private:
    Cell before_;
};

}  // namespace

RunPump::RunPump(long long every) : every_(every), lastMs_(nowMs()) {}

bool RunPump::overdue() const
{
    return nowMs() - lastMs_ >= kIntervalMs;
}

void RunPump::pump()
{
    {
        const CellPumpsHeld outside;
        host().pump();
    }
    // Counted from the end of the pump: a long stretch of events there is no work of the run.
    lastMs_ = nowMs();
}

bool RunPump::runCell(const bool* stop, const std::function<void()>& work)
{
    const CellScope inside({this, stop});
    try {
        work();
    } catch (const RunStopped&) {
        return false;
    }
    return true;
}

CellPumpsHeld::CellPumpsHeld() : pump_(t_cell.pump), stop_(t_cell.stop)
{
    t_cell = {};
}

CellPumpsHeld::~CellPumpsHeld()
{
    t_cell = {pump_, stop_};
}

void pumpInsideCell()
{
    const Cell cell = t_cell;
    if (!cell.pump)
        return;
    if (cell.pump->overdue())
        cell.pump->pump();
    if (cell.stop && *cell.stop)
        throw RunStopped{};
}

}  // namespace korvel
