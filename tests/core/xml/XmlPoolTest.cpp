/*
 * Checks the XML block pool at its edges: requests that exactly fill a block, requests one byte
 * larger, and reuse of room left in an earlier block. The fixture holds one pool through a head
 * pointer, which allocation sets and freeing clears. The interned-text tests take no head from the
 * caller, so they cover the size limit and concurrent use instead.
 */
#include "core/xml/XmlPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace kt::core {
namespace {

constexpr uint32_t kBlock = 256;
constexpr uint32_t kStorage = kBlock - kXmlPoolHeaderSize;

class XmlPoolTest : public ::testing::Test {
protected:
    // Also runs after a test that already freed the pool, so freeing a null head has to be
    // harmless.
    void TearDown() override { XmlPoolFree(&head); }
    XmlPoolBlock* head = nullptr;
};

TEST_F(XmlPoolTest, ExactStorageSucceedsAndOneMoreByteFails) {
    EXPECT_EQ(XmlPoolAlloc(&head, kBlock, kStorage + 1), nullptr);
    EXPECT_EQ(head, nullptr);

    char* whole = static_cast<char*>(XmlPoolAlloc(&head, kBlock, kStorage));
    ASSERT_NE(whole, nullptr);
    std::memset(whole, 0x5A, kStorage);

    // The full block cannot serve more; a fresh block does.
    char* next = static_cast<char*>(XmlPoolAlloc(&head, kBlock, kStorage));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, whole);
    std::memset(next, 0xA5, kStorage);
}

TEST_F(XmlPoolTest, FirstBlockWithRoomServesUnalignedFromTheFront) {
    char* a = static_cast<char*>(XmlPoolAlloc(&head, kBlock, 3));
    char* b = static_cast<char*>(XmlPoolAlloc(&head, kBlock, 5));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 3);
    // Eight bytes are used by now, so this asks for four more than the first block has left.
    char* big = static_cast<char*>(XmlPoolAlloc(&head, kBlock, kStorage - 4));
    ASSERT_NE(big, nullptr); // needs a second block
    EXPECT_TRUE(big < a || big >= a + kStorage);
    char* small = static_cast<char*>(XmlPoolAlloc(&head, kBlock, 4));
    EXPECT_EQ(small, a + 8); // the first block still has room
}

TEST_F(XmlPoolTest, FreeClearsTheHead) {
    ASSERT_NE(XmlPoolAlloc(&head, kBlock, 10), nullptr);
    XmlPoolFree(&head);
    EXPECT_EQ(head, nullptr);
    XmlPoolFree(&head);
}

TEST(XmlInternedText, LimitIsOneBlockOfStorage) {
    EXPECT_EQ(AllocInternedText(65536 - kXmlPoolHeaderSize + 1), nullptr);
    EXPECT_NE(AllocInternedText(65536 - kXmlPoolHeaderSize), nullptr);
}

// Each thread takes 2000 * 37 = 74000 bytes, more than one 65536-byte block, so block changes are
// covered too.
TEST(XmlInternedText, ThreadsNeverShareStorage) {
    constexpr int kThreads = 4;
    constexpr int kCount = 2000;
    constexpr uint32_t kSize = 37;
    std::vector<std::vector<char*>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &got] {
            for (int i = 0; i < kCount; ++i) {
                auto* text = static_cast<char*>(AllocInternedText(kSize));
                // A failure leaves this list short, which the size check after the joins reports.
                if (!text)
                    return;
                std::memset(text, 'a' + t, kSize);
                // The outer vector is sized before the threads start, so each one grows only its
                // own list and needs no lock.
                got[t].push_back(text);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(got[t].size(), static_cast<size_t>(kCount));
        for (char* text : got[t])
            ASSERT_EQ(std::string(text, kSize), std::string(kSize, static_cast<char>('a' + t)));
    }
}

} // namespace
} // namespace kt::core
