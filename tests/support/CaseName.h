#pragma once
#include <cctype>
#include <string>

namespace kt::test {

// A case's label as a parameterised test's name: its words run together, each with a
// capital ("press, release outside" -> "PressReleaseOutside").
inline std::string CaseName(const std::string& label)
{
    std::string name;
    bool capital = true;
    for (const char c : label) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += capital ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            capital = false;
        } else {
            capital = true;
        }
    }
    return name;
}

// The name generator for cases that carry their label in a member called Label.
struct SLabelName {
    template <class TParamInfo>
    std::string operator()(const TParamInfo& info) const
    {
        return CaseName(info.param.Label);
    }
};

} // namespace kt::test
