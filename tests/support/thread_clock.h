#pragma once

#include <QtGlobal>

#include <algorithm>

#include <time.h>

namespace korvel {

// Measures the processor time the calling thread spends, in place of a wall clock: the work a test
// bounds costs the same on a busy machine, while its wall-clock time grows with the load.
class ThreadClock {
public:
    ThreadClock() { start(); }
    void start() { started_ = now(); }
    // Processor time since start(), in milliseconds and in nanoseconds.
    qint64 elapsed() const { return nsecsElapsed() / 1'000'000; }
    qint64 nsecsElapsed() const { return now() - started_; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    qint64 started_ = 0;
};

// The least processor time of `runs` calls of `work`, in nanoseconds: the least is the one least
// disturbed by what else runs on the machine.
template <typename Work>
qint64 leastProcessorNs(Work&& work, int runs = 3)
{
    qint64 least = 0;
    for (int run = 0; run < runs; ++run) {
        const ThreadClock clock;
        work();
        const qint64 spent = clock.nsecsElapsed();
        least = run == 0 ? spent : std::min(least, spent);
    }
    return least;
}

// The processor time of `work` in milliseconds as a bound of `boundMs` judges it: a call over the bound
// is timed again, up to three runs in all, and the least counts. A busy machine now and then slows one
// run several times over, while work that grows too fast with its input is over the bound every time.
template <typename Work>
qint64 leastProcessorMs(Work&& work, qint64 boundMs)
{
    qint64 least = 0;
    for (int run = 0; run < 3 && (run == 0 || least >= boundMs); ++run) {
        const ThreadClock clock;
        work();
        least = run == 0 ? clock.elapsed() : std::min(least, clock.elapsed());
    }
    return least;
}

}  // namespace korvel
