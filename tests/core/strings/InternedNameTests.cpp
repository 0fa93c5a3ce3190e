/*
 * Checks that equal names share one stored copy, whichever name string they were made from and
 * whichever thread asked. Sharing is tested by comparing the pointers from GetText, and the stored
 * length, capacity and hash are checked too.
 */
#include "core/strings/InternedName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace kt::core;

TEST(InternedName, SameTextGivesTheSameCopy)
{
    const CInternedName a(CNameString88("button_ok"));
    const CInternedName b(CNameString24("button_ok"));
    const CInternedName c(CNameString88("button_cancel"));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_TRUE(a != c);
    EXPECT_STREQ(a.GetText(), "button_ok");
    EXPECT_EQ(a.GetLength(), 9u);
    // Nine characters and the terminator.
    EXPECT_EQ(a.GetCapacity(), 10u);
}

TEST(InternedName, EmptyNameHasCapacityTwo)
{
    const CInternedName empty(CNameString88(""));
    EXPECT_TRUE(empty == CInternedName());
    EXPECT_TRUE(empty.IsEmpty());
    // An exception to length + 1, which would give 1 here.
    EXPECT_EQ(empty.GetCapacity(), 2u);
    EXPECT_STREQ(empty.GetText(), "");
    EXPECT_EQ(empty.GetHash(), 1);
}

TEST(InternedName, CopyCarriesTheHash)
{
    const CInternedName name(CNameString88("abc"));
    EXPECT_EQ(name.GetHash(), 0xB193);
    // Laid out as a name string of capacity length + 1.
    const auto* header = reinterpret_cast<const NameHeader*>(name.GetText()) - 1;
    // The header lies directly before the characters, so stepping back one NameHeader from the
    // text reaches it.
    EXPECT_EQ(header->Length, 3);
    EXPECT_EQ(header->Capacity, 4);
}

TEST(InternedName, ThreadsInterningTogetherShareCopies)
{
    constexpr int kThreads = 8;
    constexpr int kNames = 200;
    // seen[thread][name index]: the copy that thread was given.
    std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kNames; ++i) {
                // 7 and 200 share no factor, so each thread meets every index once: thread 0 goes
                // 0, 7, 14, thread 1 goes 1, 8, 15.
                const int n = (i * 7 + t) % kNames; // each thread in its own order
                const std::string text = "loader_name_" + std::to_string(n);
                // No lock is needed, as each thread writes only its own row and the rows were
                // sized beforehand. The name is a temporary, so the later comparison relies on the
                // copy keeping its address.
                seen[t][n] = CInternedName(CNameString88(text.c_str())).GetText();
            }
        });
    }
    // All threads must finish before seen is read.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kNames; ++i) {
        const std::string text = "loader_name_" + std::to_string(i);
        const char* expected = CInternedName(CNameString88(text.c_str())).GetText();
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(seen[t][i], expected) << text;
    }
}
