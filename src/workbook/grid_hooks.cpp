/*
 * Function-local statics give one lazily built instance of each, shared program-wide.
 */
#include "workbook/grid_hooks.h"

namespace korvel {

MainGridState& mainGridState()
{
    static MainGridState state;
    return state;
}

MainGridHooks& mainGridHooks()
{
    static MainGridHooks hooks;
    return hooks;
}

}  // namespace korvel
