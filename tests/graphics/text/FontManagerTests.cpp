/*
 * Checks where CFontManager takes a font from and what it keeps. A language copy of the properties
 * file is used first, then a usable .bindump beside the file, then the XML itself; the tests give
 * these sources different Space values and read the value back to see which was taken. The manager
 * and the file system are shared by the process, so the fixture restarts the file system around
 * each test and Path() keeps file names apart. Later tests cover failed loads, written dumps and
 * fonts declared in a tree.
 */
#include "../GraphicsTestSupport.h"
#include "TextTestSupport.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/fs/FileSystem.h"
#include "graphics/text/FontManager.h"

#include <cstdlib>
#include <cstring>
#include <optional>

// Fonts loaded through the manager from properties files and their dumps, read
// through the file system from a working folder of the test's own.
namespace kt::graphics {
namespace {

namespace fs = std::filesystem;
using core::CFontManager;

// Puts each test in its own folder with a known locale and undoes both afterwards. The working
// directory and LC_ALL belong to the whole process, so a test that left them changed would alter
// the tests after it.
class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldDirectory = fs::current_path();
        const char* locale = std::getenv("LC_ALL");
        // Copied before UseLanguage calls setenv, which may invalidate the pointer from getenv. An
        // empty optional means the variable was not set, which differs from being set to an empty
        // string.
        m_OldLocale = locale ? std::optional<std::string>(locale) : std::nullopt;
        // The folder has to be current before UseLanguage starts the file system, since the tests
        // name their files relative to it.
        fs::current_path(m_Folder.Path());
        UseLanguage(nullptr);
        Image.CreateForTexture(&Texture);
    }
    void TearDown() override
    {
        // The file system goes first, while its folder is still current; the old directory is back
        // in place before m_Folder is destroyed with the fixture.
        core::CFileSystem::Destroy();
        fs::current_path(m_OldDirectory);
        if (m_OldLocale)
            ::setenv("LC_ALL", m_OldLocale->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    // Starts the file system again with the language of a locale (none for null).
    void UseLanguage(const char* locale)
    {
        // The locale is set between the two calls because the new instance takes its language from
        // it when it starts.
        core::CFileSystem::Destroy();
        ::setenv("LC_ALL", locale ? locale : "C", 1);
        core::CFileSystem::Instance();
    }
    // The manager keeps every properties file it has seen for the life of the process,
    // so every test names its own.
    static std::string Path(const std::string& name)
    {
        // Gives, for example, fonts/PropertiesFileBecomesTheFont_a.xml. GoogleTest has a current
        // test only while one runs, so this must be called from inside a test.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("fonts/") + test->name() + "_" + name;
    }
    static core::FontDeclaration Declare(const char* id, const std::string& file, uint32_t argb = 0xFFFFFFFFu)
    {
        core::FontDeclaration declaration;
        declaration.id = core::CInternedName(core::CNameString88(id));
        // The messages about a missing or animated picture are expected to quote this name; the
        // picture itself is passed to LoadFont separately.
        declaration.image = core::CInternedName(core::CNameString88("font_picture"));
        declaration.file = file;
        declaration.color = core::CColor(argb);
        return declaration;
    }
    // The block the XML makes, as a dump file would hold it.
    static std::string DumpOf(const std::string& xml)
    {
        // The size is that of the fixture's Texture, so the coordinates in the dump suit the
        // picture the font is loaded with.
        const test::STestFont font(xml, 256, 64);
        return std::string(reinterpret_cast<const char*>(font.Block.get()), font.Size);
    }

    // Declared before Image, so it is built first and destroyed after it.
    CTexture Texture{256, 64, 0};
    CImage Image;
    // Captures over the whole test, so messages add up; a check in a loop has to look for text of
    // its own, such as the file name.
    test::CLogCapture Log;

private:
    test::CTempFolder m_Folder;
    fs::path m_OldDirectory;
    std::optional<std::string> m_OldLocale;
};

std::string LayoutXmlWithSpace(int space)
{
    std::string xml = test::LayoutFontXml();
    // The text replaced is 9 characters long with its quotes. It has to occur in the layout XML:
    // given npos, replace throws std::out_of_range.
    const size_t at = xml.find("Space=\"4\"");
    return xml.replace(at, 9, "Space=\"" + std::to_string(space) + "\"");
}

TEST_F(FontManagerTest, PropertiesFileBecomesTheFont)
{
    const std::string file = Path("a.xml");
    test::WriteDiskFile(file, test::LayoutFontXml());
    CFont font;
    ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare("plain", file, 0x80FF0000u), &Image, font));
    EXPECT_EQ(font.GetName(), "plain");
    EXPECT_EQ(font.GetColor(), core::CColor(0x80FF0000u));
    EXPECT_EQ(font.GetImage(), &Image);
    EXPECT_EQ(font.GetPixelHeight(), 10);
    EXPECT_EQ(font.GetBaseline(), 8);
    EXPECT_EQ(font.GetTextWidth(u"AVX"), 25);
    const SFontGlyph* a = font.FindGlyph(u'a');
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->U2, 8.0f / 256.0f);
}

TEST_F(FontManagerTest, SamePropertiesFileIsParsedOnceAndShared)
{
    const std::string file = Path("shared.xml");
    test::WriteDiskFile(file, test::LayoutFontXml());
    CTexture otherTexture(512, 512, 0);
    CImage other;
    other.CreateForTexture(&otherTexture);
    CFont first;
    CFont second;
    ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare("first", file, 0xFFFF0000u), &Image, first));
    fs::remove(file); // the second font never reads it
    ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare("second", file, 0xFF00FF00u), &other, second));
    // The same address, not merely equal content: both fonts use one block. Worked out again for
    // the 512 wide picture, the coordinate checked below would be 8 / 512.
    EXPECT_EQ(second.GetBlock(), first.GetBlock());
    EXPECT_EQ(second.GetPixelHeight(), first.GetPixelHeight());
    // UVs stay those of the first font's picture; colour and picture are each font's own.
    EXPECT_FLOAT_EQ(second.FindGlyph(u'a')->U2, 8.0f / 256.0f);
    EXPECT_EQ(second.GetColor(), core::CColor(0xFF00FF00u));
    EXPECT_EQ(second.GetImage(), &other);
    EXPECT_EQ(first.GetColor(), core::CColor(0xFFFF0000u));
}

TEST_F(FontManagerTest, SoundDumpIsUsedWithoutTheXml)
{
    const std::string file = Path("dumped.xml");
    // A space of 7 can only come from the dump and 2 only from the XML. The dump is taken although
    // the XML is written after it.
    test::WriteDiskFile(file + ".bindump", DumpOf(LayoutXmlWithSpace(7)));
    test::WriteDiskFile(file, LayoutXmlWithSpace(2));
    CFont font;
    ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare("dumped", file), &Image, font));
    EXPECT_EQ(font.GetSpace(), 7);
    // The width expected afterwards, 8, is the space of 7 plus the symbol gap of 1.
    fs::remove(file + ".bindump");
    // The block is the manager's own copy, not the file's bytes.
    EXPECT_EQ(font.GetTextWidth(u" "), 8);
    EXPECT_FALSE(Log.Contains("corrupted"));
}

// Every way a dump can be unusable is reported once and the XML is used instead.
TEST_F(FontManagerTest, UnusableDumpFallsBackToTheXml)
{
    const std::string good = DumpOf(LayoutXmlWithSpace(7));
    struct SCase {
        const char* Name;
        std::string Dump;
    };
    std::string wrongSize = good;
    // The size field starts at byte 4, so it no longer agrees with the length of the file.
    wrongSize[4] = static_cast<char>(wrongSize[4] + 4);
    std::string oldVersion = good;
    // The fourth byte of the magic is the format version, 2 in a block that is accepted.
    oldVersion[3] = 1;
    std::string manyGlyphs = good;
    // Little-endian 65535: that many records of 36 bytes would need over 2 MB. The explicit length
    // keeps the zero bytes, which would end a C string.
    manyGlyphs.replace(44, 4, std::string("\xFF\xFF\x00\x00", 4));
    std::string badKerning = good;
    const size_t vGlyph = 48 + 36 * 3; // line feed, space, 'A', 'V', ...
    // Guards the fixed index: if the layout font gained a glyph before V, the patch below would
    // hit another record.
    ASSERT_EQ(static_cast<uint8_t>(badKerning[vGlyph]), 'V');
    // Writes 0x7FFFFFF0 as V's kerning offset, far past the end of the block.
    badKerning.replace(vGlyph + 32, 4, std::string("\xF0\xFF\xFF\x7F", 4));
    const SCase cases[] = {
        {"WrongSize", wrongSize}, {"OldVersion", oldVersion}, {"ManyGlyphs", manyGlyphs},
        {"BadKerning", badKerning}, {"Empty", ""},          {"Short", good.substr(0, 30)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs its own file, as the manager would otherwise hand back the font it kept
        // from the case before.
        const std::string file = Path(std::string(c.Name) + ".xml");
        test::WriteDiskFile(file + ".bindump", c.Dump);
        test::WriteDiskFile(file, LayoutXmlWithSpace(2));
        CFont font;
        ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare(c.Name, file), &Image, font));
        EXPECT_EQ(font.GetSpace(), 2);
        EXPECT_TRUE(Log.Contains("'" + file + ".bindump' has wrong format version or is corrupted."));
    }
}

TEST_F(FontManagerTest, LanguageCopyOfThePropertiesIsParsedEvenWithADump)
{
    const std::string file = Path("local.xml");
    test::WriteDiskFile(file + ".bindump", DumpOf(LayoutXmlWithSpace(7)));
    test::WriteDiskFile(file, LayoutXmlWithSpace(2));
    test::WriteDiskFile("!langs/de/" + file, LayoutXmlWithSpace(9));
    // From this locale the folder de is used, and the path below !langs/de/ repeats the declared
    // one. A space of 9 marks the language copy, against 7 for the dump and 2 for the plain XML.
    UseLanguage("de_DE.UTF-8");
    CFont font;
    ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare("local", file), &Image, font));
    EXPECT_EQ(font.GetSpace(), 9);
}

TEST_F(FontManagerTest, MissingPieceFailsThatFontWithItsMessage)
{
    CFont font;
    const std::string missing = Path("missing.xml");
    EXPECT_FALSE(CFontManager::Instance().LoadFont(Declare("nofile", missing), &Image, font));
    EXPECT_TRUE(Log.Contains("Cannot find 'nofile' font's properties file '" + missing + "'"));

    // The failures from here on share one valid properties file, so only the picture can be the
    // cause.
    const std::string file = Path("present.xml");
    test::WriteDiskFile(file, test::LayoutFontXml());
    EXPECT_FALSE(CFontManager::Instance().LoadFont(Declare("nopicture", file), nullptr, font));
    EXPECT_TRUE(Log.Contains("Cannot find 'nopicture' font's texture 'font_picture'"));

    CImage noTexture;
    EXPECT_FALSE(CFontManager::Instance().LoadFont(Declare("notexture", file), &noTexture, font));
    EXPECT_TRUE(Log.Contains("Font 'notexture' has no texture"));

    // Glyph rectangles on an animated picture make no sense: the font fails.
    CImage animated;
    animated.CreateForTexture(&Texture);
    // This image has a texture, unlike the one before it, so the two frames alone make the font
    // fail.
    animated.SetInfo(CImageInfo::Allocate(2), true);
    EXPECT_FALSE(CFontManager::Instance().LoadFont(Declare("animated", file), &animated, font));
    EXPECT_TRUE(Log.Contains("Font 'animated' has glyph rectangles on image 'font_picture' of 2 frames"));

    // Nothing of the failures was kept: the file still loads for a good font.
    EXPECT_TRUE(CFontManager::Instance().LoadFont(Declare("good", file), &Image, font));
}

TEST_F(FontManagerTest, WrittenDumpHoldsTheBlockAndLoadsBack)
{
    const std::string file = Path("written.xml");
    test::WriteDiskFile(file, LayoutXmlWithSpace(6));
    CFont font;
    ASSERT_TRUE(CFontManager::Instance().LoadFont(Declare("written", file), &Image, font));
    EXPECT_TRUE(CFontManager::Instance().WriteDumps());
    const std::string dump = test::ReadDiskFile(file + ".bindump");
    // Has to hold before memcmp, which reads the same number of bytes from both sides.
    ASSERT_EQ(dump.size(), font.GetBlock()->Size);
    EXPECT_EQ(std::memcmp(dump.data(), font.GetBlock(), dump.size()), 0);
    std::string problem;
    std::unique_ptr<uint32_t[]> copy = AllocateFontBlock(static_cast<uint32_t>(dump.size()));
    std::memcpy(copy.get(), dump.data(), dump.size());
    EXPECT_TRUE(CheckFontBlock(copy.get(), static_cast<uint32_t>(dump.size()), problem)) << problem;
}

TEST_F(FontManagerTest, DeclarationTreeWalkCountsEveryDeclaration)
{
    // One font sits inside a group and one at the top level, so a count of 2 shows that the walk
    // enters groups. Counting does not depend on success: both fonts fail for want of a picture.
    test::WriteDiskFile("properties/fonts.xml",
                    "<?xml version=\"1.0\"?>\n<fonts><group id=\"menu\">"
                    "<font id=\"" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        "_a\" image=\"undeclared_picture\" file=\"" + Path("tree.xml") + "\"/></group>"
                        "<font id=\"b\" image=\"undeclared_picture\" file=\"" + Path("tree.xml") + "\"/></fonts>");
    core::CResourceDeclarations declarations;
    declarations.LoadFile("properties/fonts.xml", nullptr);
    int count = 0;
    CFontManager::Instance().LoadGroup(declarations.Get(), &count);
    EXPECT_EQ(count, 2);
    // Their picture is not declared: neither font is kept.
    EXPECT_EQ(CFontManager::Instance().FindFont("DeclarationTreeWalkCountsEveryDeclaration_a"), nullptr);
    EXPECT_TRUE(Log.Contains("Cannot find 'b' font's texture 'undeclared_picture'"));
    EXPECT_EQ(CFontManager::Instance().FindFont("never declared"), nullptr);
    // A null name is allowed and finds nothing.
    EXPECT_EQ(CFontManager::Instance().FindFont(nullptr), nullptr);
}

} // namespace
} // namespace kt::graphics
