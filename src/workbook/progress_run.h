#pragma once

// Runs that show the progress window share it and its stop flag (t_MainGaugeStop): showing it clears
// the flag and closing it raises it, so a second such run would end the first or be ended by it.
namespace korvel {

// True when a run may start: no other run shows the progress window; otherwise says so.
bool progressRunMayStart();

}  // namespace korvel
