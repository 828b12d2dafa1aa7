#pragma once

#include <functional>
#include <vector>

// Runs that let events through in windows of their own list their stops while they go on, so that the
// program's exit can ask them to end and close once they have, instead of ending the program under
// them or leaving them to run on with no window shown.
namespace korvel {

class RunStops {
public:
    // Lists a run's stop in `list` for the scope of the object; `stop` asks the run to end at its next
    // check.
    class Listed {
    public:
        Listed(RunStops& list, std::function<void()> stop);
        ~Listed();
        Listed(const Listed&) = delete;
        Listed& operator=(const Listed&) = delete;

    private:
        RunStops& list_;
    };

    // True while a listed run goes on.
    bool going() const { return !runs_.empty(); }
    // Asks every listed run to stop.
    void stopAll() const;

private:
    struct Run {
        const Listed* listed;
        std::function<void()> stop;
    };
    std::vector<Run> runs_;
};

// The runs that work on a sheet while they let events through without the progress window (a rule
// set of the search-replace window, a table function, the near-duplicate grading, the word count) and
// can be stopped.
RunStops& sheetRunStops();

}  // namespace korvel
