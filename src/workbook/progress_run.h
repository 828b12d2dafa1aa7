#pragma once

// Runs that show the progress window share it and its stop flag (t_MainGaugeStop): showing it clears
// the flag and closing it raises it, so a second such run would end the first or be ended by it.
namespace korvel {

// True when a run may start: no other run shows the progress window; otherwise says so.
bool progressRunMayStart();

// True when `going` (a run of the caller's own that lets events through) is false; otherwise says so
// in the same words, so that a command refused while a run goes on never does nothing unexplained.
bool runMayStart(bool going);

}  // namespace korvel
