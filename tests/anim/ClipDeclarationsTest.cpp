/*
 * Checks how clip XML becomes the binary clip blocks, how a dump of such blocks is validated, and
 * how both are loaded from disk. The loader tests parse text in memory, take one clip's block
 * through BlockOf and read records out of it with At at computed offsets. The dump tests wrap such
 * a block in a hand-made header and directory, then damage chosen bytes. The file tests work on
 * the shared CClipDeclarations instance inside a temporary folder, so their fixture has to reset
 * that instance and the file system around each test.
 */
#include "AnimTestSupport.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/ClipDumpFormat.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "tests/support/TempFiles.h"

#include <cstring>
#include <filesystem>

namespace kt::core {
namespace {

using misc::anim::test::CLogCapture;

// Returns a copy, so the block outlives the loader. An id that was not built gives an empty
// vector, which callers rule out before they read from it.
std::vector<uint8_t> BlockOf(const std::string& clips, const std::string& id)
{
    ClipsLoader loader;
    const std::string xml = "<?xml version=\"1.0\"?>\n" + clips;
    EXPECT_TRUE(loader.Parse(xml.data(), uint32_t(xml.size())));
    const auto found = loader.GetClips().find(id);
    return found == loader.GetClips().end() ? std::vector<uint8_t>() : found->second;
}

// Copies the bytes out instead of casting the pointer, so an offset needs no alignment for T.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    EXPECT_LE(offset + sizeof(T), bytes.size());
    std::memcpy(static_cast<void*>(&value), bytes.data() + offset, sizeof(T));
    return value;
}

TEST(ClipsLoader, BuildsTheStoredLayoutByteForByte)
{
    const std::vector<uint8_t> block =
        BlockOf("<Clip id='door' w='100' h='50'><image id='i1' i_id='door_img' p='10 20' c='-1'>"
                "<kp t='0' a='1'/><kp t='500' a='0'/></image></Clip>",
                "door");
    // 120 bytes of clip head, then one element of 276 head + 96 image part + 2 keypoints of 72 =
    // 516, then a closing zero of 4 bytes: 640 in all.
    ASSERT_EQ(block.size(), 640u);
    const auto head = At<SClipHead>(block, 0);
    EXPECT_EQ(head.Size, 640u);
    EXPECT_STREQ(head.Id.GetText(), "door");
    EXPECT_EQ(head.Width, 100.0f);
    EXPECT_EQ(head.Height, 50.0f);
    const auto element = At<SClipElementHead>(block, 120);
    EXPECT_EQ(element.Size, 276u + 96 + 2 * 72);
    EXPECT_EQ(element.Kind, ClipElementImage);
    EXPECT_STREQ(element.Id.GetText(), "i1");
    EXPECT_EQ(element.Position.X, 10.0f);
    EXPECT_EQ(element.Position.Y, 20.0f);
    // The attribute c='-1' is a signed number whose 32 bits are all set, so every channel is 255.
    EXPECT_TRUE(element.Color.IsOpaqueWhite());
    EXPECT_EQ(element.KeypointCount, 2);
    EXPECT_EQ(element.Visible, 0); // not given: false
    EXPECT_STREQ(At<CNameString88>(block, 120 + 276).GetText(), "door_img");
    const auto first = At<SClipKeypoint>(block, 120 + 276 + 96);
    const auto second = At<SClipKeypoint>(block, 120 + 276 + 96 + 72);
    EXPECT_EQ(first.Time, 0);
    EXPECT_EQ(first.Angle, 1.0f);
    EXPECT_EQ(first.Color, CColor(0, 0, 0, 0)); // keypoint colours default to all 0
    EXPECT_EQ(second.Time, 500);
    // The last four bytes stand where the next element's size would be; zero there ends the chain
    // of elements.
    EXPECT_EQ(At<uint32_t>(block, 636), 0u);
    // Every stored name carries its hash, so names are never written in a read-only dump.
    EXPECT_NE(At<NameHeader>(block, 120 + offsetof(SClipElementHead, Path)).Hash, 0);
}

TEST(ClipsLoader, PathsOnlyDirectlyInsideTheClip)
{
    const std::vector<uint8_t> block =
        BlockOf("<Clip id='c'><image id='i'><path id='inner'><p a='0 0'/></path></image>"
                "<path id='track' closed='1'><p a='0 0' p1='0.5 0'/><p a='1 0'/><p a='1 1' p2='0.2 0.3'/></path>"
                "</Clip>",
                "c");
    const auto image = At<SClipElementHead>(block, 120);
    EXPECT_EQ(image.Size, 276u + 96); // the nested path left no trace
    const size_t at = 120 + image.Size;
    const auto path = At<SClipElementHead>(block, at);
    EXPECT_EQ(path.Kind, ClipElementPath);
    // A path element has a 4-byte part behind its head and then its points, 24 bytes each: 3
    // points make the 72.
    EXPECT_EQ(path.Size, 276u + 4 + 72);
    const auto part = At<SClipPathPart>(block, at + 276);
    EXPECT_EQ(part.Closed, 1);
    EXPECT_EQ(part.PointCount, 3);
    // The points start at 276 + 4 = 280 in the element, so the third one is 2 * 24 = 48 further
    // on.
    const auto third = At<SClipPathPoint>(block, at + 280 + 48);
    EXPECT_EQ(third.Anchor.X, 1.0f);
    EXPECT_EQ(third.In.Y, 0.3f);
    EXPECT_EQ(block.size(), 120u + image.Size + path.Size + 4);
}

TEST(ClipsLoader, AttributesAreCaseSensitiveAndTextKeepsUtf8)
{
    const std::vector<uint8_t> block =
        BlockOf("<Clip id='t' ID='other'><text id='label' ID='x' tx='Caf\xC3\xA9' tx_fl='4096' bnd='1 2 3 4' "
                "vis='true'><kp t='0' c='-16777216'/><sd k='0' id='ding'/><kpid k='0' id='go'/></text></Clip>",
                "t");
    // The block is found under 't', so the upper-case ID='other' did not replace the clip's id;
    // the element's ID='x' is checked the same way below.
    ASSERT_FALSE(block.empty());
    const auto element = At<SClipElementHead>(block, 120);
    EXPECT_STREQ(element.Id.GetText(), "label");
    EXPECT_EQ(element.Visible, 1);
    const auto text = At<SClipTextPart>(block, 120 + 276);
    EXPECT_STREQ(text.Text.GetText(), "Caf\xC3\xA9");
    EXPECT_EQ(text.TextFlags, 4096);
    EXPECT_EQ(text.Bounds[3], 4.0f);
    EXPECT_TRUE(text.BackgroundColor.IsOpaqueWhite());
    // -16777216 is 0xFF000000 as 32 bits: alpha 255 and no red, green or blue. The keypoint
    // follows the text part, which takes 300 bytes.
    EXPECT_EQ(At<SClipKeypoint>(block, 120 + 276 + 300).Color, CColor(255, 0, 0, 0));
    EXPECT_STREQ(At<SClipTimedName>(block, 120 + 276 + 300 + 72).Name.GetText(), "ding");
    // Timed names follow the keypoints, 100 bytes each, the sounds before the events: the sound is
    // at 72 past the text part and the event at 72 + 100 = 172.
    EXPECT_STREQ(At<SClipTimedName>(block, 120 + 276 + 300 + 172).Name.GetText(), "go");
}

// Input that is too much for a record, a clip or a field is dropped at that level, with the rest
// of the text still loaded.
TEST(ClipsLoader, RefusesWhatDoesNotFitTheLayout)
{
    CLogCapture log;
    // 256 keypoints: the 256th is refused with the message, the record keeps 255.
    std::string many = "<Clip id='many'><image id='i'>";
    for (int i = 0; i < 256; ++i)
        many += "<kp t='" + std::to_string(i) + "'/>";
    many += "</image></Clip>";
    std::vector<uint8_t> block = BlockOf(many, "many");
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(At<SClipElementHead>(block, 120).KeypointCount, 255);
    // The refused keypoint leaves no gap: 255 records of 72 bytes and then the closing zero.
    EXPECT_EQ(block.size(), 120u + 276 + 96 + 255 * 72 + 4);
    for (int i : {0, 50, 254}) // on both sides of where the work block grew
        EXPECT_EQ(At<SClipKeypoint>(block, 120 + 276 + 96 + i * 72).Time, i);
    EXPECT_TRUE(log.Contains("ClipsLoader - clip can't have more than 255 keypoints, aborting"));

    // A keypoint after a sound point cannot be placed: it is left out.
    block = BlockOf("<Clip id='order'><image id='i'><kp t='0'/><sd k='0' id='s'/><kp t='9'/></image></Clip>", "order");
    EXPECT_EQ(At<SClipElementHead>(block, 120).KeypointCount, 1);
    EXPECT_EQ(At<SClipElementHead>(block, 120).SoundCount, 1);

    // A clip beyond the work block is refused whole; the next one still loads.
    std::string huge = "<Clip id='huge'>";
    // Each element stays below the limit of 255 keypoints, so only the clip's total is too large:
    // 20 * (276 + 96 + 200 * 72) is 295440 bytes before head and end.
    for (int e = 0; e < 20; ++e) {
        huge += "<image id='e'>";
        for (int i = 0; i < 200; ++i)
            huge += "<kp/>";
        huge += "</image>";
    }
    huge += "</Clip><Clip id='after'/>";
    ClipsLoader loader;
    const std::string xml = "<?xml version=\"1.0\"?>\n" + huge;
    // Parse still succeeds when a clip is refused, so a caller learns of the loss only by looking
    // for the id.
    EXPECT_TRUE(loader.Parse(xml.data(), uint32_t(xml.size())));
    EXPECT_EQ(loader.GetClips().count("huge"), 0u);
    EXPECT_EQ(loader.GetClips().count("after"), 1u);

    // Values too long for their fields.
    block = BlockOf("<Clip id='long'><image id='" + std::string(88, 'n') + "' i_id='" + std::string(1100, 'v') +
                        "'/></Clip>",
                    "long");
    // A name field holds 87 characters and its terminator. With 88 the id is left empty, not cut
    // to fit.
    EXPECT_STREQ(At<SClipElementHead>(block, 120).Id.GetText(), "");
    EXPECT_TRUE(log.Contains("longer than 87 characters"));
    EXPECT_TRUE(log.Contains("longer than 1023 bytes"));
}

TEST(ClipsLoader, SubRecordsOutsideElementsAreIgnored)
{
    const std::vector<uint8_t> block =
        BlockOf("<kp t='1'/><Clip id='c'><kp t='1'/><sd k='1' id='s'/><image id='a'><image id='b'/></image></Clip>",
                "c");
    // Room for one image element only: the keypoint outside the clip, the keypoint and sound
    // directly in it, and the image nested in another all add nothing.
    EXPECT_EQ(block.size(), 120u + 276 + 96 + 4);
}

// A dump whose one block is given by the test, behind a valid header and directory.
std::vector<uint8_t> DumpWithBlock(const std::vector<uint8_t>& block)
{
    // Three letters, the format version 2, then the clip count 1 as a little-endian 32-bit number.
    std::vector<uint8_t> dump = {'C', 'L', 'P', 2, 1, 0, 0, 0};
    SClipDirectoryEntry entry{};
    MakeDumpName(std::string("c"), entry.Id);
    // The 8-byte header and one directory entry of 100 bytes put the first block at 108. Offsets
    // count from the start of the dump.
    entry.Offset = 108;
    dump.resize(108);
    std::memcpy(dump.data() + 8, &entry, sizeof(entry));
    dump.insert(dump.end(), block.begin(), block.end());
    return dump;
}

TEST(ClipDump, CheckRefusesBlocksThatWouldBeReadOutsideThemselves)
{
    const std::vector<uint8_t> good = BlockOf("<Clip id='c'><image id='i'><kp/><sd id='s'/></image></Clip>", "c");
    std::string problem;
    // The temporary dump lives until the whole expression ends, so the pointer stays good while
    // the check runs.
    ASSERT_TRUE(CheckClipDump(CByteReader(DumpWithBlock(good).data(), good.size() + 108), problem)) << problem;

    struct SCase {
        const char* Name;
        size_t Offset; // into the block
        uint32_t Value;
    };
    // The undamaged block is 668 bytes: 120 + 276 + 96 + one keypoint of 72 + one sound of 100 +
    // 4. Each case overwrites four bytes of it. The keypoint case, for example, claims 9
    // keypoints, 648 bytes, in an element of 544.
    const SCase cases[] = {
        {"block size past the file", 0, 100000},
        {"block size below its head", 0, 100},
        {"element size 0 ends the chain early", 120, 0},      // chain ends, fine by itself...
        {"element size past the block", 120, 4000},
        {"element size below its head", 120, 8},
        {"keypoints past the record", 120 + offsetof(SClipElementHead, KeypointCount), 0x00000909u},
        {"a name without its terminator", 120 + 8, 0x00580058u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> block = good;
        std::memcpy(block.data() + c.Offset, &c.Value, sizeof(c.Value));
        const std::vector<uint8_t> dump = DumpWithBlock(block);
        // Both sizes come from the whole dump, so the check can compare a block's claims with the
        // bytes that are really there.
        const bool accepted = CheckClipDump(CByteReader(dump.data(), dump.size()), problem);
        // A chain cut short is still a chain: what follows is never read.
        EXPECT_EQ(accepted, std::strcmp(c.Name, "element size 0 ends the chain early") == 0) << problem;
    }
    std::vector<uint8_t> dump = DumpWithBlock(good);
    // Two entries would reach from byte 8 to byte 208, but the first block starts at 108.
    dump[4] = 2; // two clips: the directory runs into the block
    EXPECT_FALSE(CheckClipDump(CByteReader(dump.data(), dump.size()), problem));
    dump = DumpWithBlock(good);
    // The offset follows the 96-byte id in the entry. Its other bytes are zero, so this turns 108
    // into 3.
    dump[8 + 96] = 3; // a misaligned block offset
    EXPECT_FALSE(CheckClipDump(CByteReader(dump.data(), dump.size()), problem));
}

// The game's folder with the file system started in it.
class ClipFilesTest : public ::testing::Test {
protected:
    // The folder is changed before the file system is destroyed, so that the next one started
    // finds the test's folder as the current one.
    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        CFileSystem::Destroy();
    }
    // The declarations go first, since the dump they hold may be one they do not own. The old
    // current folder is restored before m_Folder is destroyed, which happens only after TearDown.
    void TearDown() override
    {
        CClipDeclarations::Instance().Clear();
        CFileSystem::Destroy();
        std::filesystem::current_path(m_Old);
    }
    void Write(const std::string& name, const std::string& text)
    {
        kt::test::WriteDiskFile(m_Folder.Path() / name, text);
    }

    kt::test::CTempFolder m_Folder{"kt_clips"};
    std::filesystem::path m_Old;
    CLogCapture m_Log;
};

TEST_F(ClipFilesTest, ClipFilesLoadInOrderAndTheLaterClipOfAnIdWins)
{
    Write("clips/a.xml", "<?xml version='1.0'?><Clip id='door' w='1'/><Clip id='gate' w='5'/>");
    Write("clips/b.xml", "<?xml version='1.0'?><Clip id='door' w='2'/>");
    Write("clips/groups.xml", "<?xml version='1.0'?><Clip id='group' w='3'/>");
    Write("clips/broken.xml", "no xml here");
    CClipDeclarations& clips = CClipDeclarations::Instance();
    // Load returns true although broken.xml cannot be parsed: one bad file does not stop the
    // others.
    EXPECT_TRUE(clips.Load());
    ASSERT_NE(clips.Find("door"), nullptr);
    EXPECT_EQ(clips.Find("door")->Width, 2.0f);
    EXPECT_NE(clips.Find("gate"), nullptr);
    // The clip in groups.xml is well formed, yet it is not taken up: a file of that name in the
    // folder is passed over.
    EXPECT_EQ(clips.Find("group"), nullptr);
    EXPECT_EQ(clips.Find("nothing"), nullptr);
    EXPECT_TRUE(m_Log.Contains("Found 3 clips"));
    EXPECT_TRUE(m_Log.Contains("Loaded clip: 'clips/a.xml'"));
    EXPECT_TRUE(m_Log.Contains("Can't load clip: 'clips/broken.xml'"));
    EXPECT_TRUE(m_Log.Contains("Clips loaded"));

    // The single file comes first; its dump is saved and then read back in place of the XML.
    Write("properties/clips.xml", "<?xml version='1.0'?><Clip id='only' h='7'/>");
    EXPECT_TRUE(clips.Load());
    // With properties/clips.xml present the files under clips/ no longer count, and the clips of
    // the earlier Load are gone.
    EXPECT_EQ(clips.Find("door"), nullptr);
    ASSERT_TRUE(clips.SaveDump());
    // With the XML removed, only the saved dump can still supply 'only'. The files under clips/
    // are still there, so this also shows that the dump comes before them.
    std::filesystem::remove(m_Folder.Path() / "properties/clips.xml");
    EXPECT_TRUE(clips.Load());
    ASSERT_NE(clips.Find("only"), nullptr);
    EXPECT_EQ(clips.Find("only")->Height, 7.0f);
    // Tells the two sources apart: clips read back from the dump file are held as a dump that is
    // not owned.
    EXPECT_FALSE(clips.GetDump().IsOwned());
}

TEST_F(ClipFilesTest, AWrongDumpIsReportedAndNothingIsHeld)
{
    Write("properties/clips.xml", "<?xml version='1.0'?><Clip id='door'/>");
    // The length 8 is given because the bytes hold zeros, at which a plain string literal would
    // end. The first header has version 1, the second the right version but a count of 5 with no
    // directory behind it.
    for (const std::string& bytes : {std::string("CLP\x01\0\0\0\0", 8), std::string("CLP\x02\x05\0\0\0", 8)}) {
        Write("properties/clips.bindump", bytes);
        // The result does not report a bad dump: Load returns true, and GetIncomplete is what
        // tells that the clips are missing.
        EXPECT_TRUE(CClipDeclarations::Instance().Load());
        EXPECT_EQ(CClipDeclarations::Instance().Find("door"), nullptr); // no XML fallback
        EXPECT_NE(CClipDeclarations::Instance().GetIncomplete(), nullptr);
    }
    EXPECT_TRUE(m_Log.Contains("properties/clips.bindump has wrong format version or is corrupted."));
    EXPECT_TRUE(m_Log.Contains("Supported format: 2, format in bindump: 1"));
    // Of this version, five clips in eight bytes: cut short, never "of another version".
    EXPECT_TRUE(m_Log.Contains("properties/clips.bindump is damaged: it ends at byte 8, before its directory of 5 "
                               "clips (bytes 8 to 508); the file is cut short"));
    EXPECT_FALSE(m_Log.Contains("format in bindump: 2"));
}

} // namespace
} // namespace kt::core
