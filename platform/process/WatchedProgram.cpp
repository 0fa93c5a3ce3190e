#include "platform/process/WatchedProgram.h"

#include "platform/process/Spawn.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace kt::platform {

struct CWatchedProgram::CState {
    mutable std::mutex Mutex;
    mutable std::condition_variable Ended;
    bool HasEnded = false;
    int ExitStatus = 0;
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point EndedAt;
};

namespace {

int ExitStatusOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

CWatchedProgram::CWatchedProgram(std::string name, std::shared_ptr<CState> state)
    : m_Name(std::move(name)), m_State(std::move(state))
{
}

std::shared_ptr<CWatchedProgram> CWatchedProgram::Start(const std::vector<std::string>& arguments,
                                                        std::string& error, int* errorNumber)
{
    auto state = std::make_shared<CState>();
    const pid_t pid = StartChildProgram(arguments, error, errorNumber);
    if (pid < 0)
        return nullptr;
    // The waiting thread is left to run by itself: joining it could hold whoever drops
    // the handle for as long as the program runs (a browser in front, say). It keeps the
    // state alive until the program ends.
    std::thread([pid, state] {
        int status = 0;
        pid_t done;
        while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(state->Mutex);
        state->HasEnded = true;
        state->EndedAt = std::chrono::steady_clock::now();
        // Reaped elsewhere (SIGCHLD ignored): how it ended is not known.
        state->ExitStatus = done == pid ? ExitStatusOf(status) : 0;
        state->Ended.notify_all();
    }).detach();
    return std::make_shared<CWatchedProgram>(arguments[0], std::move(state));
}

bool CWatchedProgram::HasEnded(int& exitStatus) const
{
    std::lock_guard<std::mutex> lock(m_State->Mutex);
    if (m_State->HasEnded)
        exitStatus = m_State->ExitStatus;
    return m_State->HasEnded;
}

bool CWatchedProgram::WaitForEnd(std::chrono::milliseconds limit, int& exitStatus) const
{
    std::unique_lock<std::mutex> lock(m_State->Mutex);
    if (!m_State->Ended.wait_for(lock, limit, [this] { return m_State->HasEnded; }))
        return false;
    exitStatus = m_State->ExitStatus;
    return true;
}

std::chrono::steady_clock::duration CWatchedProgram::GetRunTime() const
{
    std::lock_guard<std::mutex> lock(m_State->Mutex);
    return (m_State->HasEnded ? m_State->EndedAt : std::chrono::steady_clock::now()) - m_State->Started;
}

} // namespace kt::platform
