#pragma once

#include "workbook/run_stops.h"

#include <functional>
#include <utility>

// The file tools' runs that let events through in their own windows (a big-file split, a batch, an
// XLSX conversion): each is listed while it runs, so that the program's exit can stop it and wait for
// its end instead of leaving it to run on with no window shown.
namespace korvel {

RunStops& fileToolRunStops();

// Lists a run for the scope of the object; `stop` asks it to end at its next check.
class FileToolRun {
public:
    explicit FileToolRun(std::function<void()> stop) : listed_(fileToolRunStops(), std::move(stop)) {}

private:
    RunStops::Listed listed_;
};

// True while a listed run goes on.
inline bool fileToolRunsGoing()
{
    return fileToolRunStops().going();
}
// Asks every listed run to stop.
inline void stopFileToolRuns()
{
    fileToolRunStops().stopAll();
}

}  // namespace korvel
