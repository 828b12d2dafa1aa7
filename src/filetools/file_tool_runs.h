#pragma once

#include <functional>

// The file tools' runs that let events through in their own windows (a big-file split, a batch, an
// XLSX conversion): each is listed while it runs, so that the program's exit can stop it and wait for
// its end instead of leaving it to run on with no window shown.
namespace korvel {

// Lists a run for the scope of the object; `stop` asks it to end at its next check.
class FileToolRun {
public:
    explicit FileToolRun(std::function<void()> stop);
    ~FileToolRun();
    FileToolRun(const FileToolRun&) = delete;
    FileToolRun& operator=(const FileToolRun&) = delete;
};

// True while a listed run goes on.
bool fileToolRunsGoing();
// Asks every listed run to stop.
void stopFileToolRuns();

}  // namespace korvel
