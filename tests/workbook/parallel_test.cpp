// Work spread over threads: a share that throws or a thread that cannot be started reaches the caller
// as an exception or as work done, never as an ended process.
#include "workbook/parallel.h"

#include "support/threads_cannot_start.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace korvel;

namespace {

TEST(RunInParallel, AThrowingShareIsRaisedToTheCallerAfterEveryShareEnded)
{
    // Share 0 runs on the calling thread, the others on threads of their own.
    for (const std::size_t thrower : {std::size_t(0), std::size_t(2)}) {
        constexpr std::size_t kShares = 4;
        std::vector<std::atomic<bool>> ended(kShares);
        try {
            runInParallel(kShares, [&](std::size_t k) {
                if (k == thrower)
                    throw std::runtime_error("share " + std::to_string(k));
                // The others are still at work when the throw comes.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ended[k] = true;
            });
            ADD_FAILURE() << "nothing raised, thrower " << thrower;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "share " + std::to_string(thrower));
        }
        for (std::size_t k = 0; k < kShares; ++k)
            EXPECT_EQ(ended[k], k != thrower) << k << " thrower " << thrower;
    }
}

TEST(RunInParallel, TheFirstShareThatThrewIsRaised)
{
    EXPECT_THROW(runInParallel(3,
                               [](std::size_t k) {
                                   if (k == 1)
                                       throw std::bad_alloc();
                                   if (k == 2)
                                       throw std::runtime_error("later share");
                               }),
                 std::bad_alloc);
}

TEST(RunInParallel, SharesWithoutAThreadRunOnTheCallingThread)
{
    ASSERT_THROW(
        {
            ThreadsCannotStart noThreads;
            std::thread probe([] {});
            probe.join();
        },
        std::system_error);

    std::vector<std::thread::id> ranOn(4);
    {
        ThreadsCannotStart noThreads;
        runInParallel(ranOn.size(), [&](std::size_t k) { ranOn[k] = std::this_thread::get_id(); });
    }
    for (std::size_t k = 0; k < ranOn.size(); ++k)
        EXPECT_EQ(ranOn[k], std::this_thread::get_id()) << k;
}

}  // namespace
