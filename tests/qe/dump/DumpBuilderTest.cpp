#include "qe/dump/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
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

struct SPair {
    uint32_t First;
    uint32_t Second;
};

// A record patched after enough is placed behind it to move the image still gets its
// values, and a rewind drops exactly what followed the mark.
TEST(DumpBuilder, PatchesReachRecordsAfterTheImageMoves)
{
    CDumpBuilder builder(16); // far too small: the image has to move
    builder.Place<SPair>()->First = 7;
    auto first = builder.Flush<SPair>();
    const CDumpBuilder::SMark mark = builder.Mark();
    for (uint32_t i = 0; i < 3 * CDumpBuilder::kRecordLimit / sizeof(SPair); ++i) {
        builder.Place<SPair>()->First = i;
        builder.Flush();
    }
    builder.Rewind(mark);
    builder.Place<SPair>()->First = 9;
    builder.Flush();
    first->Second = 8;
    const std::vector<uint8_t> image = builder.Join();
    ASSERT_EQ(image.size(), 2 * sizeof(SPair));
    const auto* pairs = reinterpret_cast<const SPair*>(image.data());
    EXPECT_EQ(pairs[0].First, 7u);
    EXPECT_EQ(pairs[0].Second, 8u);
    EXPECT_EQ(pairs[1].First, 9u);
    EXPECT_EQ(pairs[1].Second, 0u);
    EXPECT_EQ(builder.GetTotal(), 0u);
}

// One record may take the limit and no more; its parts keep their addresses while it grows,
// though the image had no room reserved for it.
TEST(DumpBuilder, RecordLimitAndStableParts)
{
    CDumpBuilder builder;
    uint8_t* head = builder.PlaceBytes(8);
    ASSERT_NE(head, nullptr);
    head[0] = 1;
    EXPECT_NE(builder.PlaceBytes(CDumpBuilder::kRecordLimit - 16), nullptr);
    head[1] = 2; // still the record's first bytes
    EXPECT_FALSE(builder.HasRoom(9));
    EXPECT_EQ(builder.PlaceBytes(9), nullptr);
    EXPECT_NE(builder.PlaceBytes(8), nullptr);
    builder.Flush();
    EXPECT_TRUE(builder.HasRoom(CDumpBuilder::kRecordLimit));
    const std::vector<uint8_t> image = builder.Join();
    ASSERT_EQ(image.size(), CDumpBuilder::kRecordLimit);
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[1], 2);
    EXPECT_EQ(image[2], 0);
}

} // namespace
} // namespace qe
