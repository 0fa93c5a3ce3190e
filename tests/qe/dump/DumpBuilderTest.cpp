#include "qe/dump/DumpBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qe {
namespace {

using kt::core::CColor;

// The quest engine's name reads colours exactly as the settings tree's reader does.
TEST(DumpBuilder, ReadColorAttributeTable)
{
    const struct {
        std::optional<const char*> value;
        CColor expected;
    } cases[] = {
        {"#128 255 0 0", CColor(128, 255, 0, 0)},
        {"", CColor(0, 0, 0, 0)},
        {std::nullopt, CColor(0, 0, 0, 0)}, // absent reads as empty
        {"-1", CColor(255, 255, 255, 255)},
    };
    for (const auto& c : cases) {
        kt::core::CSettingsGroup group("g");
        if (c.value)
            group.SetAttribute("color", *c.value);
        CColor out(7, 7, 7, 7);
        CColor& result = CDumpBuilder::ReadColorAttribute(group, out, "color");
        EXPECT_EQ(&result, &out);
        EXPECT_EQ(out, c.expected) << c.value.value_or("absent");
    }
}

} // namespace
} // namespace qe
