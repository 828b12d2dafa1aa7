#pragma once

#include <QtGlobal>

#include <functional>

// When a long run on the main thread lets window events through, and with them its stop button: at
// the run's own count of rows, and also whenever some time has passed since it last did, so that a
// stop acts within a fraction of a second however long a single row takes. Inside one costly cell the
// long loops of its work let them through as well (pumpInsideCell).
namespace korvel {

// Thrown by pumpInsideCell once the run's stop is set: it ends the work of the cell in hand, and what
// that work built is dropped, so the cell stays as it was.
struct RunStopped {};

class RunPump {
public:
    // The longest the run goes without a pump, as far as its rows allow.
    static constexpr qint64 kIntervalMs = 150;

    // `every`: the rows between two counted pumps (0: by time alone).
    explicit RunPump(long long every = 0);

    // True at row `index` when a pump is due: `index` is a multiple of `every`, or the interval has
    // passed since the last pump.
    bool due(long long index) const { return (every_ > 0 && index % every_ == 0) || overdue(); }
    // True when the interval has passed since the last pump (or since the run began).
    bool overdue() const;
    // Lets the events through (Host::pump) and starts the interval again. The events are no part of
    // the cell in hand: what they run does not pump on its own account.
    void pump();

    // Runs `work`, the work of one cell, with this pump and `stop` (null for a run without a stop) in
    // reach of pumpInsideCell on this thread. False when the stop ended the work there: whatever it
    // built is to be dropped. Cells may nest (a run started from the events of another's cell).
    bool runCell(const bool* stop, const std::function<void()>& work);

private:
    long long every_;
    qint64 lastMs_;
};

// For the long loops inside one cell's work (rule lines and the costly steps of a line, the HTML
// cleaning and other text functions): lets the events through once the run's interval has passed, and
// throws RunStopped when the run's stop is set. Outside RunPump::runCell it does nothing, so those
// functions stay plain functions for every other caller. Never call it while holding a lock that the
// events may want.
void pumpInsideCell();

// While it lives, pumpInsideCell on this thread does nothing: for a stretch of a cell's work that holds
// a lock which the events may want.
class CellPumpsHeld {
public:
    CellPumpsHeld();
    ~CellPumpsHeld();
    CellPumpsHeld(const CellPumpsHeld&) = delete;
    CellPumpsHeld& operator=(const CellPumpsHeld&) = delete;

private:
    RunPump* pump_;
    const bool* stop_;
};

// pumpInsideCell for a tight loop over characters, where a look at the clock on every character would
// cost as much as the work: at every 1024th call.
class CharLoopPump {
public:
    void operator()()
    {
        if ((++count_ & 1023) == 0)
            pumpInsideCell();
    }

private:
    unsigned count_ = 0;
};

}  // namespace korvel
