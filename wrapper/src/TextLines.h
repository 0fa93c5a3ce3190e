#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text files as the wrapper keeps them: lines in the system code page (UTF-8 here), a
// byte-order mark deciding the encoding when there is one, every line ended by CR LF.
namespace wrapper {

// The file's bytes as UTF-8: a UTF-8 mark is dropped, UTF-16 text (either order) with
// its mark is converted; anything else is taken as it is.
std::string DecodeTextBytes(std::string_view bytes);

// Lines split at CR LF, LF or CR; a break at the very end starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

// Every line followed by CR LF, the last one included.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Why the file cannot be read, to follow its name: kMissing, "is a folder", "cannot be
// read: Permission denied"; empty when it can be. Nothing is read to find out, and a
// named pipe never holds the caller waiting.
constexpr const char* kMissing = "is missing";
std::string FindReadProblem(const std::string& path);

// The whole file; false when it cannot be read, with FindReadProblem's words in why when
// given.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* why = nullptr);

} // namespace wrapper
