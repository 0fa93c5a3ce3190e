#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kt::platform {

// A program started to run by itself whose end can still be learnt: a thread of its own
// waits for it, so it is reaped the moment it ends (never a zombie, whoever holds the
// handle and for however long), and the caller asks for the outcome without waiting,
// on its own thread. Arguments reach the program whole, with no shell between.
class CWatchedProgram {
public:
    // Null, with the reason in error (and its error number in errorNumber, when given),
    // when it cannot be started (not installed, say).
    static std::shared_ptr<CWatchedProgram> Start(const std::vector<std::string>& arguments, std::string& error,
                                                  int* errorNumber = nullptr);

    // Whether it has ended; then its exit status (-1 when a signal ended it, 0 when the
    // status was taken by someone else and cannot be known).
    bool HasEnded(int& exitStatus) const;
    // As HasEnded, waiting at most limit for the end.
    bool WaitForEnd(std::chrono::milliseconds limit, int& exitStatus) const;
    // How long it ran, from its start to its end (or until now, while it runs).
    std::chrono::steady_clock::duration GetRunTime() const;
    // Its program name, for messages.
    const std::string& GetName() const { return m_Name; }

    struct CState;
    CWatchedProgram(std::string name, std::shared_ptr<CState> state);

private:
    std::string m_Name;
    std::shared_ptr<CState> m_State;
};

} // namespace kt::platform
