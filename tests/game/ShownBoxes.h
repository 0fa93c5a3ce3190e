#pragma once
// The message boxes shown while it lives, each as "caption: text", though tests keep
// boxes off otherwise; nobody has to answer them.
#include "core/diag/MessageBox.h"
#include "platform/dialog/MessageBox.h"

#include <string>
#include <vector>

namespace game::test {

class CShownBoxes {
public:
    CShownBoxes()
    {
        kt::core::SetMessageBoxesSuppressed(false);
        kt::platform::SetMessageBoxHandler(
            [this](const std::string& caption, const std::string& text) { Shown.push_back(caption + ": " + text); });
    }
    ~CShownBoxes()
    {
        kt::platform::SetMessageBoxHandler(nullptr);
        kt::core::SetMessageBoxesSuppressed(true);
    }
    CShownBoxes(const CShownBoxes&) = delete;
    CShownBoxes& operator=(const CShownBoxes&) = delete;

    // The boxes whose text holds part (a folder, say): the others may name what a test's
    // data lacks.
    std::vector<std::string> Naming(const std::string& part) const
    {
        std::vector<std::string> naming;
        for (const std::string& box : Shown) {
            if (box.find(part) != std::string::npos)
                naming.push_back(box);
        }
        return naming;
    }

    std::vector<std::string> Shown;
};

} // namespace game::test
