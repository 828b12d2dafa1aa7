#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO for a test of a reader that must never open one. Should the reader block in open() all the
// same, a writer opens and closes the FIFO from `graceMs` on, every 50 ms, so that the reader sees the
// end of the data and the test ends instead of hanging; readerWaited() then tells the test so.
class FifoGuard {
public:
    explicit FifoGuard(const QString& path, int graceMs = 2000)
        : path_(QFile::encodeName(path)), made_(::mkfifo(path_.constData(), 0600) == 0)
    {
        if (made_)
            writer_ = std::thread([this, graceMs] {
                const auto start = std::chrono::steady_clock::now();
                while (!done_) {
                    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(graceMs)) {
                        const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                        if (fd >= 0) {
                            readerWaited_ = true;  // a writer opens without waiting only to a reader
                            ::close(fd);
                        }
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
    }
    ~FifoGuard()
    {
        done_ = true;
        if (writer_.joinable())
            writer_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return made_; }
    // Whether a reader held the FIFO open, or waited in open() for a writer, past the grace time.
    bool readerWaited() const { return readerWaited_; }
    // Still a FIFO (nothing replaced it with a regular file).
    bool stillFifo() const
    {
        struct stat st {};
        return ::lstat(path_.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    QByteArray path_;
    bool made_;
    std::atomic<bool> done_{false};
    std::atomic<bool> readerWaited_{false};
    std::thread writer_;
};
