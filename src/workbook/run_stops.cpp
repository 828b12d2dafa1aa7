#include "workbook/run_stops.h"

#include <utility>

namespace korvel {

RunStops::Listed::Listed(RunStops& list, std::function<void()> stop) : list_(list)
{
    list_.runs_.push_back({this, std::move(stop)});
}

RunStops::Listed::~Listed()
{
    std::erase_if(list_.runs_, [this](const Run& r) { return r.listed == this; });
}

void RunStops::stopAll() const
{
    // A stop only raises a flag: the list cannot change under the loop.
    for (const Run& r : runs_)
        r.stop();
}

RunStops& sheetRunStops()
{
    static RunStops runs;
    return runs;
}

}  // namespace korvel
