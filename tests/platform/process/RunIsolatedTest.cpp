#include "platform/process/RunIsolated.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kt::platform {
namespace {

TEST(RunIsolatedTest, TellsHowTheWorkEnded)
{
    struct Case {
        const char* what;
        std::function<void()> work;
        IsolatedOutcome expected;
    };
    const Case cases[] = {
        {"returns", [] {}, IsolatedOutcome::Finished},
        {"null write", [] { volatile int* p = nullptr; *p = 1; }, IsolatedOutcome::Crashed},
        {"abort", [] { std::abort(); }, IsolatedOutcome::Crashed},
        {"signal", [] { std::raise(SIGSEGV); }, IsolatedOutcome::Crashed},
        {"exception", [] { throw std::runtime_error("bad"); }, IsolatedOutcome::Crashed},
        {"exit with failure", [] { std::exit(3); }, IsolatedOutcome::Crashed},
    };
    // The limit is only the failure: a crash report under the sanitizers takes seconds
    // to write on a busy machine.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunIsolated(c.work, 300000), c.expected);
    }
}

TEST(RunIsolatedTest, KillsWorkThatOutlivesTheLimit)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunIsolated([] { std::this_thread::sleep_for(std::chrono::seconds(30)); }, 100),
              IsolatedOutcome::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// What the child changes stays in the child.
TEST(RunIsolatedTest, LeavesTheCallersMemoryAlone)
{
    int value = 1;
    EXPECT_EQ(RunIsolated([&] { value = 2; }, 300000), IsolatedOutcome::Finished);
    EXPECT_EQ(value, 1);
}

} // namespace
} // namespace kt::platform
