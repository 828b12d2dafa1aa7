/*
 * Holds the one process-wide list of file tool runs, made on first use.
 */
#include "filetools/file_tool_runs.h"

namespace korvel {

RunStops& fileToolRunStops()
{
    static RunStops runs;
    return runs;
}

}  // namespace korvel
