#pragma once

// What the fuzz targets share: a failed property stops the run with a message, the input is cut into
// fields, and files go to one private temporary folder that lives as long as the process.
#include "workbook/string_grid.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace korvel::fuzz {

// Reports a property that does not hold; libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "property failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool holds, const char* what, const QString& detail = {})
{
    if (!holds)
        fail(what, detail);
}

// Reads the input front to back: single bytes, short length-prefixed fields, then the rest.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Up to `n` bytes (fewer at the end of the input).
    QByteArray bytes(std::size_t n)
    {
        n = std::min(n, size_ - pos_);
        QByteArray out(reinterpret_cast<const char*>(data_ + pos_), qsizetype(n));
        pos_ += n;
        return out;
    }
    QByteArray rest() { return bytes(size_ - pos_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The process's private folder for the files a target writes, ending with "/".
inline QString scratchDir()
{
    static QTemporaryDir dir;
    return dir.path() + u'/';
}

inline QString writeScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchDir() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write scratch file", path);
    return path;
}

// Milliseconds of processor time the calling thread spends in `call`: a bound on work must hold on a
// busy machine, where the wall-clock time of the same work grows with the load.
template <typename F>
double millisecondsOf(F&& call)
{
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const double start = now();
    call();
    return now() - start;
}

// The runs fastestMillisecondsOf makes at most.
constexpr int kMaxTimedRuns = 3;

// A target whose property bounds its own time keeps the largest input it takes below a largest bound,
// and names in a line "// libFuzzer: -timeout=SECONDS" of its source a timeout above kMaxTimedRuns times
// the time it may spend on one input (scripts/fuzz.sh passes it on), so that libFuzzer never stops an
// input the target's own check would accept.
constexpr bool timeoutCovers(int seconds, double boundMs)
{
    return boundMs < seconds * 1000.0;
}

// The processor time of `call` as a bound on its work judges it: the fastest of up to three runs, a
// run over `boundMs()` (asked after each run) being timed again. A busy machine now and then slows one
// run several times over, while work that grows too fast with its input is over the bound every time.
// `call` must do the same work each time it runs.
template <typename F, typename Bound>
double fastestMillisecondsOf(F&& call, Bound&& boundMs)
{
    double fastest = millisecondsOf(call);
    for (int run = 1; run < kMaxTimedRuns && fastest >= boundMs(); ++run)
        fastest = std::min(fastest, millisecondsOf(call));
    return fastest;
}

template <typename F>
double fastestMillisecondsOf(F&& call, double boundMs)
{
    return fastestMillisecondsOf(std::forward<F>(call), [boundMs] { return boundMs; });
}

}  // namespace korvel::fuzz
