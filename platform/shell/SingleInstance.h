#pragma once
#include <string>

// One running instance per user: named lock files in the user's runtime folder stand in
// for the named event and mutex the program and the shell create.
namespace kt::platform {

// The folder for this user's locks and sockets: $XDG_RUNTIME_DIR when it is a folder of
// this user's alone, else "<program>-runtime" in the user's data folder, made with mode
// 0700 when missing.
bool GetUserRuntimeFolder(const std::string& program, std::string& folder, std::string& error);

// A file name for an object name: ASCII letters, digits, '-' and '_' are kept and every
// other byte becomes '_' (so "/" and ".." never leave the folder); when anything was
// replaced or the name was cut to length, a hash of the whole name is appended so that
// different names keep different files.
std::string MakeSafeFileName(const std::string& name);

// An exclusive lock on "<folder>/<safe name>.lock", held until Release or destruction.
class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // HeldElsewhere when another process (or another lock object) holds the name; Failed
    // with the reason in error when the file cannot be made or locked.
    Result Acquire(const std::string& folder, const std::string& name, std::string& error);
    bool IsHeld() const { return m_Fd >= 0; }
    void Release();

private:
    int m_Fd = -1;
};

} // namespace kt::platform
