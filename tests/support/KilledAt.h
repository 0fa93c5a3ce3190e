#pragma once
// Crash tests of the atomic-file writers: the writes run in a child process that ends by
// SIGKILL just before its operation-th file operation.
#include "platform/fs/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kt::test {

// True when the child was killed; a child that ran to the end must have exited with 0.
inline bool KilledAt(int operation, const std::function<void()>& writes)
{
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return false;
    }
    if (child == 0) {
        platform::SetFileFaultPoint(operation);
        writes();
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "operation " << operation;
    }
    return killed;
}

} // namespace kt::test
