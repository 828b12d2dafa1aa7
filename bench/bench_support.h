#pragma once

// What several benches share: a fixed pseudo-random sequence, processor time, peak memory and the
// loopback image server of the tests (tests/fixtures/web_server.py).

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <fstream>
#include <string>

namespace bench {

// A fixed pseudo-random sequence, so that every run works on the same data.
struct Lcg {
    std::uint64_t state = 20261212;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state >> 33);
    }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[next() % N];
    }
};

// Seconds of processor time of all the process's threads.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Processor time of all the process's threads, split into user and system (kernel) seconds: fresh
// memory shows in the system part.
struct CpuSplit {
    double user = 0, system = 0;

    static CpuSplit now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
    }
    CpuSplit operator-(const CpuSplit& earlier) const { return {user - earlier.user, system - earlier.system}; }
};

// The process's peak resident memory in KiB (VmHWM); -1 when it cannot be read.
inline long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The body the image server sends for /img/<n>.
inline QByteArray expectedImage(int n)
{
    QByteArray bytes(2000, '\0');
    for (int i = 0; i < 2000; ++i)
        bytes[i] = char((n * 7 + i) % 251);
    return bytes;
}

// Starts the image server; its port, or 0 (said on stderr) when it did not start.
inline int startImageServer(QProcess& server)
{
    server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KORVEL_FIXTURES_DIR "/web_server.py")});
    QByteArray out;
    while (server.waitForReadyRead(10000)) {
        out += server.readAllStandardOutput();
        if (out.contains('\n'))
            break;
    }
    // The server logs each request to its output; nobody reads it here.
    server.setStandardOutputFile(QProcess::nullDevice());
    const int port = out.startsWith("PORT ") ? out.mid(5).trimmed().toInt() : 0;
    if (port == 0)
        std::fprintf(stderr, "the loopback server did not start\n");
    return port;
}

}  // namespace bench
