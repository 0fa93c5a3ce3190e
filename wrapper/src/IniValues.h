#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace wrapper {

// A configuration file of Name=Value lines. A key is the text before a line's first
// '=', compared without regard to ASCII case; the first matching line wins and its
// value is the rest of the line as it stands. Lines without '=' name nothing.
class CIniValues {
public:
    // From the file's bytes (see DecodeTextBytes).
    void LoadText(std::string_view bytes);
    // False when the file cannot be read; the values are then empty.
    bool LoadFile(const std::string& path);

    // Empty when no line names the key.
    std::string Value(std::string_view key) const;
    // The number (from 1) of the line that gives the key's value; 0 when none does.
    size_t LineOf(std::string_view key) const;
    // No line holds a Name=Value pair.
    bool Empty() const;
    // The number (from 1) of the first line that holds something but no '=', which names
    // nothing; 0 when there is none.
    size_t FirstLineNamingNothing() const;
    // The line of that number, as read; empty past the end.
    std::string Line(size_t number) const;

private:
    std::vector<std::string> m_Lines;
};

} // namespace wrapper
