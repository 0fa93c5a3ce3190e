/*
 * Checks the byte cursors by writing values into a buffer, comparing the raw bytes, and reading
 * them back through a reader over the same memory. Allocate has to come before the first write,
 * since a writer with no buffer fails. Reads must follow the order and widths of the writes,
 * because the encoded bytes carry no type marks. Both cursors keep a failure flag that later calls
 * do not clear, so one check after a run of calls is enough; ClearLength resets the writer's.
 */
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qe {
namespace {

std::vector<uint8_t> Written(const CBinaryWriter& writer)
{
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

TEST(BinaryWriter, Encodings)
{
    CBinaryWriter writer;
    writer.Allocate(64);
    // The low half goes first: 2 fills the first four bytes and the 1 from bit 32 lands in the
    // fifth.
    writer.WriteInt64((int64_t(1) << 32) | 2);
    writer.WriteBool32(true);
    writer.WriteBool(true);
    writer.WriteByte(0xAB);
    writer.WriteInt32(-2);
    float f = 1.5f;
    int32_t bits;
    // Copying the bits keeps the float exact: 1.5f is 0x3FC00000, stored as 00 00 C0 3F, which
    // ReadFloat later turns back into 1.5f.
    std::memcpy(&bits, &f, 4);
    writer.WriteInt32(bits);
    EXPECT_EQ(Written(writer), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0xAB, 0xFE, 0xFF, 0xFF,
                                                     0xFF, 0x00, 0x00, 0xC0, 0x3F}));
    EXPECT_FALSE(writer.HasFailed());

    CBinaryReader reader(writer.GetData(), writer.GetLength());
    EXPECT_EQ(reader.ReadInt64(), (int64_t(1) << 32) | 2);
    EXPECT_TRUE(reader.ReadBool32());
    EXPECT_EQ(reader.ReadByte(), 1);
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadFloat(), 1.5f);
    EXPECT_EQ(reader.GetPosition(), reader.GetSize());
    EXPECT_FALSE(reader.HasFailed());
}

TEST(BinaryReader, Bool32IsAnyNonZero)
{
    // A first value of 2 tells a test against zero from a comparison with 1.
    const uint8_t bytes[] = {2, 0, 0, 0, 0, 0, 0, 0};
    CBinaryReader reader(bytes, sizeof(bytes));
    EXPECT_TRUE(reader.ReadBool32());
    EXPECT_FALSE(reader.ReadBool32());
}

TEST(BinaryWriter, ClearLengthAndAllocateKeepWhatTheySay)
{
    CBinaryWriter writer;
    writer.Allocate(8);
    writer.WriteInt32(0x11111111);
    writer.WriteInt32(0x22222222);
    writer.ClearLength();
    // ClearLength only rewinds, so this replaces one byte of the first integer and leaves the
    // other seven.
    writer.WriteByte(0x33);
    EXPECT_EQ(writer.GetLength(), 1u);
    EXPECT_EQ(writer.GetData()[0], 0x33);
    EXPECT_EQ(writer.GetData()[1], 0x11); // the rest stays
    EXPECT_EQ(writer.GetData()[4], 0x22);
    // Allocate keeps the length: the next write continues at 1 in a zeroed buffer.
    writer.Allocate(16);
    EXPECT_EQ(writer.GetCapacity(), 16u);
    writer.WriteByte(0x44);
    EXPECT_EQ(writer.GetData()[0], 0);
    EXPECT_EQ(writer.GetData()[1], 0x44);
    const uint8_t header[] = {9, 9};
    // CopyIn starts at the front and sets the length to the size copied, so 2 here does not become
    // 4.
    EXPECT_TRUE(writer.CopyIn(header, 2));
    EXPECT_EQ(writer.GetLength(), 2u);
    EXPECT_EQ(writer.GetData()[1], 9);
    EXPECT_FALSE(writer.CopyIn(header, 17));
}

TEST(BinaryWriter, NamesAreWrittenWhole)
{
    CBinaryWriter writer;
    writer.Allocate(96);
    const kt::core::CNameString88 name("hall");
    writer.WriteName(name);
    ASSERT_EQ(writer.GetLength(), 96u);
    CBinaryReader reader(writer.GetData(), writer.GetLength());
    const kt::core::CNameString88* read = reader.ReadName();
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetText(), "hall");
    // The name points into the writer's buffer, so it must not be freed or used after that buffer
    // goes.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(read), writer.GetData()); // in place
}

// A write past the capacity writes nothing and the writer reports it until rewound.
TEST(BinaryWriter, RefusesToPassItsCapacity)
{
    CBinaryWriter writer;
    writer.Allocate(6);
    writer.WriteInt32(1);
    // Four bytes are used and two remain, so the integer is refused whole and the length stays 4.
    writer.WriteInt32(2);
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_EQ(writer.GetLength(), 4u);
    writer.WriteByte(3); // failed stays failed
    EXPECT_EQ(writer.GetLength(), 4u);
    writer.ClearLength();
    EXPECT_FALSE(writer.HasFailed());

    writer.SetCapacity(100); // more than the buffer holds: still bounded by the buffer
    writer.WriteInt64(1);
    EXPECT_TRUE(writer.HasFailed());

    CBinaryWriter empty;
    empty.WriteInt32(1);
    EXPECT_TRUE(empty.HasFailed());
    empty.Reset();
    EXPECT_EQ(empty.GetData(), nullptr);
}

// Reads past the end give 0 or null and a failure that sticks.
TEST(BinaryReader, ReadsPastTheEndFail)
{
    const uint8_t bytes[] = {1, 0, 0, 0, 5, 0, 0, 0, 'a', 'b'};
    {
        CBinaryReader reader(bytes, 6);
        EXPECT_EQ(reader.ReadInt32(), 1);
        EXPECT_EQ(reader.ReadInt32(), 0);
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_EQ(reader.ReadByte(), 0); // sticky, although a byte remains
        EXPECT_EQ(reader.GetPosition(), 4u);
    }
    {
        CBinaryReader reader(bytes + 4, 6);
        uint32_t length = 99;
        EXPECT_EQ(reader.ReadBytes(length), nullptr); // 5 claimed, 2 remain
        EXPECT_EQ(length, 0u);
        EXPECT_TRUE(reader.HasFailed());
    }
    {
        const uint8_t block[] = {2, 0, 0, 0, 'x', 'y'};
        CBinaryReader reader(block, sizeof(block));
        uint32_t length = 0;
        uint8_t* copy = reader.ReadBytes(length);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(length, 2u);
        EXPECT_EQ(copy[1], 'y');
        // ReadBytes hands over a new array that the caller must release with delete[].
        delete[] copy;
        EXPECT_FALSE(reader.HasFailed());
    }
    {
        const uint8_t big[] = {0xFF, 0xFF, 0xFF, 0xFF};
        // The prefix claims 4294967295 bytes with none behind it; a 32-bit sum of position and
        // length would wrap to 3 and seem to fit.
        CBinaryReader reader(big, sizeof(big));
        uint32_t length = 0;
        EXPECT_EQ(reader.ReadBytes(length), nullptr); // never allocates what is not there
        EXPECT_TRUE(reader.HasFailed());
    }
    {
        std::vector<uint8_t> name(96, 0);
        name[0] = 200; // a length past the field
        name[2] = 88;
        // All 96 bytes are present, so the refusal comes from the stored length, not from running
        // out of data.
        CBinaryReader reader(name.data(), 96);
        EXPECT_EQ(reader.ReadName(), nullptr);
        EXPECT_TRUE(reader.HasFailed());
        CBinaryReader none(nullptr, 10);
        EXPECT_EQ(none.ReadInt32(), 0);
        EXPECT_TRUE(none.HasFailed());
    }
}

} // namespace
} // namespace qe
