/*
 * Checks the XML writer from its block buffer to the saved file. Elements and text go into a
 * writer, and the result is compared either in memory through GetBuffer or on disk after
 * SaveToFile, where line ends become CR LF. The file tests share a fixture with a temporary folder
 * and an open log, which lets them check what a failed save reports and leaves behind. The last
 * test feeds a saved file to the parser and expects the original values back.
 */
#include "core/xml/XmlWriter.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "core/xml/XmlParser.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace kt::core {
namespace {

namespace fs = std::filesystem;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

using test::ReadDiskFile;
using test::WriteDiskFile;

std::u16string Wide(const fs::path& path)
{
    return Utf8ToWide(path.string());
}

// The check inside is not fatal: if GetBuffer fails, the caller still goes on to compare whatever
// bytes came back.
std::string BufferOf(const CXmlWriter& writer)
{
    std::string bytes;
    EXPECT_TRUE(writer.GetBuffer(bytes));
    return bytes;
}

// Each test gets its own empty folder and a log file inside it.
class XmlWriterFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CLog::Instance().Open(Wide(m_Folder / "test.ktlog"))); }
    std::string LogText()
    {
        // Log lines may still be buffered, so they are flushed before the file is read.
        CLog::Instance().Flush();
        return ReadDiskFile(m_Folder / "test.ktlog");
    }
    test::CTempFolder m_Folder{"kt_xmlwriter"};
};

TEST_F(XmlWriterFiles, SavesDeclarationAndElementWithCrLf)
{
    CXmlWriter writer(true);
    {
        // The inner scope matters: the element's destructor writes the end of the tag, which has
        // to happen before the save.
        CXmlWriter::CElement profile(writer, "profile");
        profile.WriteAttributeW("name", u"a&b");
    }
    const fs::path path = m_Folder / "profile.xml";
    ASSERT_TRUE(writer.SaveToFile(Wide(path)));
    EXPECT_EQ(ReadDiskFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile name=\"a&amp;b\" />\r\n");
    // Only the file translates line ends.
    EXPECT_EQ(BufferOf(writer), std::string(kDeclaration) + "<profile name=\"a&amp;b\" />\n");
}

TEST_F(XmlWriterFiles, ReplacesAnExistingFileWhole)
{
    const fs::path path = m_Folder / "settings.xml";
    // The old content is far longer than the new, so a save that overwrote in place without
    // truncating would leave a tail of x's.
    WriteDiskFile(path, std::string(1000, 'x'));
    CXmlWriter writer(false);
    CXmlWriter::CElement(writer, "settings").Close();
    ASSERT_TRUE(writer.SaveToFile(Wide(path)));
    EXPECT_EQ(ReadDiskFile(path), "<settings />\r\n");
    EXPECT_FALSE(fs::exists(m_Folder / "settings.xml.tmp"));
}

TEST_F(XmlWriterFiles, FailedSaveReportsFalseLogsAndKeepsTheOldFile)
{
    CXmlWriter writer(true);
    CXmlWriter::CElement(writer, "settings").Close();

    // A folder whose "parent" is a regular file cannot be written, even by root.
    const fs::path notAFolder = m_Folder / "plain";
    WriteDiskFile(notAFolder, "data");
    const fs::path unreachable = notAFolder / "settings.xml";
    EXPECT_FALSE(writer.SaveToFile(Wide(unreachable)));
    EXPECT_EQ(ReadDiskFile(notAFolder), "data");
    const std::string log = LogText();
    EXPECT_NE(log.find("[xmlwriter][3]: Cannot open file to save (\"" + unreachable.string() + "\")\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("temporary file beside " + unreachable.string()), std::string::npos)
        << "the detail line names the file";

    // A save that fails at the last step (the target's name is taken by a folder, which
    // a file cannot replace) leaves what was there and no temporary behind.
    const fs::path existing = m_Folder / "profile.xml";
    // Puts a file inside profile.xml, making that name a folder that is not empty.
    WriteDiskFile(existing / "kept", "old profile\r\n");
    EXPECT_FALSE(writer.SaveToFile(Wide(existing)));
    EXPECT_EQ(ReadDiskFile(existing / "kept"), "old profile\r\n");
    for (const auto& entry : fs::directory_iterator(m_Folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(XmlWriterFiles, FullBlockThenOneMoreByteSavesEverythingInOrder)
{
    CXmlWriter writer(false);
    std::string block(CXmlWriter::kBlockSize, '\0');
    // The letters follow the position, so bytes lost or moved within the block would show in the
    // comparison.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('a' + i % 26);
    // Passes the exact length to fill the block to its last byte. A second block must appear only
    // when another byte arrives, not as soon as the first is full.
    writer.WriteText(block.data(), static_cast<ptrdiff_t>(block.size()));
    EXPECT_EQ(writer.GetBlockCount(), 1u);
    writer.WriteText("!");
    EXPECT_EQ(writer.GetBlockCount(), 2u);

    const fs::path path = m_Folder / "big.xml";
    ASSERT_TRUE(writer.SaveToFile(Wide(path)));
    EXPECT_EQ(ReadDiskFile(path), block + "!");
}

TEST(XmlWriter, TextSplitAcrossBlocksKeepsItsOrder)
{
    CXmlWriter writer(false);
    const std::string head(CXmlWriter::kBlockSize - 3, 'h');
    writer.WriteText(head.c_str());
    // Straddles the end of the first block; the length limits what is taken.
    writer.WriteText("0123456789-not-this", 10);
    // Three digits fill the first block and seven start the second. The tail then fills the rest
    // of the second, all of the third and seven bytes of the fourth, hence four blocks.
    const std::string tail(2 * CXmlWriter::kBlockSize, 't');
    // A length of -1 takes the text up to its terminator.
    writer.WriteText(tail.c_str(), -1);
    EXPECT_EQ(writer.GetBlockCount(), 4u);
    EXPECT_EQ(BufferOf(writer), head + "0123456789" + tail);
}

TEST(XmlWriter, ChildClosesTheParentStartTagFirst)
{
    CXmlWriter writer(false);
    {
        CXmlWriter::CElement parent(writer, "parent");
        parent.WriteAttribute("count", 2);
        // Creating a child ends the parent's start tag, so the parent's attributes have to be
        // written before this point.
        CXmlWriter::CElement first(parent, "child");
        first.WriteAttribute("on", true);
        // Closed by hand because its destructor would run only at the end of the scope, after the
        // second child was written. The second child and the parent can rely on destructors, which
        // run in reverse order and so close the child first.
        first.Close();
        CXmlWriter::CElement second(parent, "child");
        // The largest 16-bit value has to come out as an unsigned number, neither -1 nor a
        // character.
        second.WriteAttribute("id", uint16_t(65535));
        second.WriteAttribute("off", false);
    }
    CXmlWriter::CElement(writer, "empty").Close();
    EXPECT_EQ(BufferOf(writer), "<parent count=\"2\" >\n"
                                "<child on=\"true\" />\n"
                                "<child id=\"65535\" off=\"false\" />\n"
                                "</parent>\n"
                                "<empty />\n");
}

TEST(XmlWriter, CloseWritesOnlyOnce)
{
    CXmlWriter writer(false);
    {
        CXmlWriter::CElement element(writer, "a");
        element.WriteAttribute("n", -7);
        element.Close();
        // Neither this call nor the destructor that follows may write the end of the tag again.
        element.Close();
    }
    EXPECT_EQ(BufferOf(writer), "<a n=\"-7\" />\n");
}

TEST(XmlWriter, NarrowAndWideValuesAreEscapedAlike)
{
    CXmlWriter writer(false);
    {
        CXmlWriter::CElement element(writer, "e");
        element.WriteAttribute("uid", "profile_01");
        element.WriteAttribute("n", "say \"hi\" <b>");
        element.WriteAttributeW("w", u"say \"hi\" <b>");
    }
    EXPECT_EQ(BufferOf(writer), "<e uid=\"profile_01\" n=\"say &quot;hi&quot; &lt;b&gt;\" "
                                "w=\"say &quot;hi&quot; &lt;b&gt;\" />\n");
}

TEST(XmlWriter, EscapedTextIsUtf8)
{
    CXmlWriter writer(false);
    // Covers a two-byte character and one that UTF-16 stores as a surrogate pair, which must be
    // joined into a single four-byte UTF-8 sequence rather than converted half by half.
    writer.WriteEscapedText(u"caf\u00E9 & \U0001F600");
    EXPECT_EQ(BufferOf(writer), "caf\xC3\xA9 &amp; \xF0\x9F\x98\x80");
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Parser callback: the context is the Attributes list to fill. Names and values arrive as pointer
// and length, so they are copied by length, which also keeps a zero byte inside a value.
void CollectAttribute(void* context, XmlStackEntry*, int, XmlPiece name, XmlPiece value, bool)
{
    static_cast<Attributes*>(context)->emplace_back(std::string(name.data, name.length),
                                                    std::string(value.data, value.length));
}

TEST_F(XmlWriterFiles, SavedValuesParseBackUnchanged)
{
    // The zero byte is appended as a char, because inside a literal it would end the string early.
    // The control characters, line breaks and the ready-made entity must all survive escaping and
    // parsing.
    const std::string values[] = {
        "plain",
        "quote \" and apostrophe '",
        "<tag> & &amp; entity",
        std::string("tab\tnew\nline\rcr\x01\x1F") + '\0' + "zero",
        "caf\xC3\xA9 \xE2\x82\xAC",
        "",
    };
    CXmlWriter writer(true);
    {
        CXmlWriter::CElement root(writer, "root");
        for (const std::string& value : values) {
            // Destroyed at the end of each pass, so every item is closed before its next sibling
            // starts.
            CXmlWriter::CElement element(root, "item");
            // The narrow overload takes a C string and would stop at the zero byte, so that value
            // is written only as a wide one.
            if (value.find('\0') == std::string::npos)
                element.WriteAttribute("narrow", value.c_str());
            element.WriteAttributeW("wide", Utf8ToWide(value));
        }
    }
    const fs::path path = m_Folder / "roundtrip.xml";
    ASSERT_TRUE(writer.SaveToFile(Wide(path)));
    const std::string text = ReadDiskFile(path);

    Attributes parsed;
    ASSERT_TRUE(ParseXml(text.data(), static_cast<uint32_t>(text.size()), &parsed, nullptr, CollectAttribute,
                         nullptr, nullptr, nullptr));
    Attributes expected;
    for (const std::string& value : values) {
        if (value.find('\0') == std::string::npos)
            expected.emplace_back("narrow", value);
        // Repeats the writing order, narrow before wide for each value. The lists must match
        // exactly, so the declaration's version and encoding must not reach the callback as
        // attributes.
        expected.emplace_back("wide", value);
    }
    EXPECT_EQ(parsed, expected);
}

} // namespace
} // namespace kt::core
