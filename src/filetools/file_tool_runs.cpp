#include "filetools/file_tool_runs.h"

#include <vector>

namespace korvel {

namespace {

struct Listed {
    const FileToolRun* run;
    std::function<void()> stop;
};

std::vector<Listed>& listed()
{
    static std::vector<Listed> runs;
    return runs;
}

}  // namespace

FileToolRun::FileToolRun(std::function<void()> stop)
{
    listed().push_back({this, std::move(stop)});
}

FileToolRun::~FileToolRun()
{
    std::erase_if(listed(), [this](const Listed& l) { return l.run == this; });
}

bool fileToolRunsGoing()
{
    return !listed().empty();
}

void stopFileToolRuns()
{
    for (const Listed& l : listed())
        l.stop();
}

}  // namespace korvel
