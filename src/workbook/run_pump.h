#pragma once

#include <QtGlobal>

// When a long run on the main thread lets window events through, and with them its stop button: at
// the run's own count of rows, and also whenever some time has passed since it last did, so that a
// stop acts within a fraction of a second however long a single row takes.
namespace korvel {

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
    // Lets the events through (Host::pump) and starts the interval again.
    void pump();

private:
    long long every_;
    qint64 lastMs_;
};

}  // namespace korvel
