/*
 * Checks the table in which equal texts share one stored copy: sharing, comparing, and the sweep
 * that drops texts nobody holds. The tests work through CSettingsRefCountedConstString and watch
 * its static byte totals, which cover the whole table and not one test's strings. Expected figures
 * are therefore worked out from totals read just before each step.
 */
#include "core/settings/SettingsRefCountedConstString.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace kt::core {
namespace {

// Texts no other test interned, so the table figures move as this test expects.
std::string UniqueText(size_t length)
{
    // The counter makes the start of each text unique and resize pads it, so 9 can give
    // "u12_xxxxx". The length must have room for the prefix, or the cut texts could be equal.
    static std::atomic<int> counter{0};
    std::string text = "u" + std::to_string(counter++) + "_";
    text.resize(length, 'x');
    return text;
}

TEST(SettingsSharedText, EqualTextsShareOneEntry)
{
    const std::string text = UniqueText(20);
    const size_t before = CSettingsRefCountedConstString::GetTotalBytes();
    CSettingsRefCountedConstString a(text);
    CSettingsRefCountedConstString b(text.c_str());
    // Two strings add one entry: 20 characters and the terminator, 21 bytes.
    EXPECT_EQ(CSettingsRefCountedConstString::GetTotalBytes(), before + text.size() + 1);
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a, b);

    CSettingsRefCountedConstString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty.GetText(), "");
    EXPECT_EQ(empty, CSettingsRefCountedConstString(""));

    b = "other";
    EXPECT_EQ(b, "other");
    // The view points into the entry b is giving up, so the new text must be taken before the old
    // one is released.
    b = b.View().substr(1); // assigned from its own text
    EXPECT_EQ(b, "ther");
    CSettingsRefCountedConstString moved(std::move(b));
    EXPECT_EQ(moved, "ther");
    EXPECT_TRUE(b.IsEmpty());
}

TEST(SettingsSharedText, ShortAndLongTextsCompareAcrossSets)
{
    const std::string fifteen(15, 'a');
    const std::string sixteen(16, 'a');
    ASSERT_NE(CSharedTextTable::SetIndexOf(fifteen.size()), CSharedTextTable::SetIndexOf(sixteen.size()));
    // Length picks the set: 15 and 16 fall on different sides, while 16 and 400 share one. Below,
    // a against b crosses sets and b against c stays within one.
    EXPECT_EQ(CSharedTextTable::SetIndexOf(400), CSharedTextTable::SetIndexOf(16));
    const CSettingsRefCountedConstString a(fifteen), b(sixteen), c(sixteen + "b"), d(sixteen);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_EQ(b, d);
    EXPECT_EQ(b, sixteen);
    EXPECT_EQ(a, fifteen.c_str());
    EXPECT_NE(c, sixteen);
}

TEST(SettingsSharedText, ReleasingPastATenthOfTheBytesSweeps)
{
    testing::CLogCapture log;
    std::vector<std::string> texts;
    std::vector<CSettingsRefCountedConstString> held;
    held.reserve(100);
    for (int i = 0; i < 100; ++i) {
        // Alternating lengths fill both sets with 50 * 10 + 50 * 91 = 5050 bytes, enough to pass
        // the 4096 below which no sweep is expected.
        texts.push_back(UniqueText(i % 2 ? 90 : 9));
        held.emplace_back(texts.back());
    }
    int sweeps = 0;
    while (!held.empty()) {
        const size_t total = CSettingsRefCountedConstString::GetTotalBytes();
        const size_t referenced = CSettingsRefCountedConstString::GetReferencedBytes() - (held.back().GetLength() + 1);
        // Must be worked out before pop_back, which may sweep. The division drops the fraction, so
        // the share has to reach 11: of 5050 bytes, 550 unreferenced give 10 and no sweep, 560
        // give 11 and a sweep.
        const bool expectSweep = total > 4096 && (total - referenced) * 100 / total > 10;
        held.pop_back();
        texts.pop_back();
        if (!expectSweep) {
            // Without a sweep the released text still takes up its bytes in the table.
            ASSERT_EQ(CSettingsRefCountedConstString::GetTotalBytes(), total);
            continue;
        }
        ++sweeps;
        const size_t after = CSettingsRefCountedConstString::GetTotalBytes();
        EXPECT_LT(after, total);
        EXPECT_EQ(after, CSettingsRefCountedConstString::GetReferencedBytes());
        EXPECT_EQ(log.Count("[core][0]: CSettingsRefCountedConstString strings gc start. bytes: " +
                            std::to_string(total) + "\r\n"),
                  1u);
        EXPECT_EQ(log.Count("[core][0]: CSettingsRefCountedConstString strings gc end. bytes: " +
                            std::to_string(after) + "\r\n"),
                  1u);
        // Texts still held must come through the sweep unchanged.
        for (size_t i = 0; i < held.size(); ++i)
            ASSERT_EQ(held[i], texts[i]) << i;
    }
    EXPECT_GE(sweeps, 1);
}

} // namespace
} // namespace kt::core
