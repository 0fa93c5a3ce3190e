#pragma once
#include <string>
#include <vector>

namespace kt::platform {

// Starts a program found on PATH with the given arguments (arguments[0] is its name),
// with no shell between: each argument reaches the program as one, whatever it holds.
// With wait the call returns once the program has ended and gives its exit status
// (-1 when a signal ended it); without, the program runs on by itself.
// False, with the reason in error, when it cannot be started (not installed, say).
bool SpawnProgram(const std::vector<std::string>& arguments, bool wait, int* exitStatus, std::string& error);

// Starts a program found on PATH as a child of this process, with no shell between;
// the caller must wait for it. Its process id, or -1 with the reason in error (and the
// error number in errorNumber, when given).
int StartChildProgram(const std::vector<std::string>& arguments, std::string& error, int* errorNumber = nullptr);

} // namespace kt::platform
