// Declaration files that are there and cannot be read (empty, a folder, unreadable), or
// hold a document of another kind: every reader names the file and why, in the log and
// on standard error. Texture declarations are refused whole; the others keep nothing of
// that file. A dump that is there and cannot be read is told as a damaged one is.
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/decl/SoundDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/diag/MessageBox.h"
#include "platform/fs/FileMapping.h"
#include "tests/core/fs/FsFixtures.h"

#include <functional>

namespace kt::core {
namespace {

using namespace testing;

const char* const kResources =
    "<?xml version='1.0'?><resources><surfaces><surface path='a.png' width='4' height='4'/></surfaces>"
    "<group id='g'><image id='door' path='a.png'><part rect_x='0' rect_y='0' rect_w='4' rect_h='4'/></image>"
    "</group></resources>";
const char* const kSounds = "<?xml version='1.0'?><sounds><sound id='click' file='click.ogg'/></sounds>";
const char* const kFonts = "<?xml version='1.0'?><fonts><font id='f' image='door' file='f.xml'/></fonts>";
const char* const kClips = "<?xml version='1.0'?><Clip id='c' w='1' h='1'><image id='e' i_id='door'/></Clip>";
const char* const kParticles = "<?xml version='1.0'?><particles><particle id='p' tex_id='door'/></particles>";

// One reader: the file it reads, a text of its kind, and what it found wrong.
struct SReader {
    const char* File;
    const char* Text;
    std::function<std::vector<SDeclarationProblem>()> Read;
};

std::vector<SDeclarationProblem> ReadTextures()
{
    CTextureDeclarations::Instance().Load();
    return CTextureDeclarations::Instance().GetProblems().Get();
}

std::vector<SDeclarationProblem> ReadSounds()
{
    CSoundDeclarations sounds;
    sounds.Load();
    return sounds.GetProblems().Get();
}

std::vector<SDeclarationProblem> ReadFonts()
{
    CResourceDeclarations fonts;
    fonts.LoadFile("properties/fonts.xml", nullptr);
    return fonts.GetProblems().Get();
}

std::vector<SDeclarationProblem> ReadClips()
{
    CClipDeclarations::Instance().Load();
    return CClipDeclarations::Instance().GetProblems().Get();
}

std::vector<SDeclarationProblem> ReadParticles()
{
    CParticleDeclarations::Instance().Load();
    return CParticleDeclarations::Instance().GetProblems().Get();
}

const std::vector<SReader>& Readers()
{
    static const std::vector<SReader> readers = {
        {"properties/resources.xml", kResources, ReadTextures},
        {"properties/sounds.xml", kSounds, ReadSounds},
        {"properties/fonts.xml", kFonts, ReadFonts},
        {"properties/clips.xml", kClips, ReadClips},
        {"properties/particle.xml", kParticles, ReadParticles},
    };
    return readers;
}

class UnreadableDeclarationsTest : public FileSystemFixture {
protected:
    void SetUp() override
    {
        FileSystemFixture::SetUp();
        SetMessageBoxesSuppressed(true);
    }
    void TearDown() override
    {
        platform::ClearUnreadableForTests();
        SetMessageBoxesSuppressed(false);
        CTextureDeclarations::Instance().LoadFromXml();
        CClipDeclarations::Instance().Clear();
        CParticleDeclarations::Instance().Clear();
        FileSystemFixture::TearDown();
    }
    // The problems the reader found, and that each was said once in the log and on
    // standard error.
    std::vector<SDeclarationProblem> Read(const SReader& reader, const char* locale = nullptr)
    {
        Start(locale);
        CLogCapture log;
        ::testing::internal::CaptureStderr();
        std::vector<SDeclarationProblem> problems = reader.Read();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        for (const SDeclarationProblem& problem : problems) {
            EXPECT_EQ(log.Count(problem.Text()), 1u) << problem.Text();
            EXPECT_NE(errors.find(problem.Text()), std::string::npos) << problem.Text() << " said:\n" << errors;
        }
        return problems;
    }
};

TEST_F(UnreadableDeclarationsTest, AFileThatIsThereAndCannotBeReadIsNamedWithWhy)
{
    struct SDamage {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        const char* What;
    };
    const std::vector<SDamage> damages = {
        {"empty", [](const fs::path& path) { WriteDiskFile(path, ""); }, "is empty"},
        {"folder", [](const fs::path& path) { fs::create_directories(path); }, "is a folder"},
        {"unreadable",
         [](const fs::path& path) {
             WriteDiskFile(path, "<?xml version='1.0'?><x/>");
             ::chmod(path.c_str(), 0);
             platform::MakeUnreadableForTests(path.lexically_relative(fs::current_path()).string());
         },
         "cannot be read: Permission denied"},
    };
    for (const SReader& reader : Readers()) {
        for (const SDamage& damage : damages) {
            SCOPED_TRACE(std::string(reader.File) + " " + damage.Name);
            fs::remove_all(Here("properties"));
            WriteDiskFile(Here("properties/resources.xml"), kResources);
            fs::remove(Here(reader.File));
            damage.Make(Here(reader.File));
            const std::vector<SDeclarationProblem> problems = Read(reader);
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems.front().File, reader.File);
            EXPECT_EQ(problems.front().What, damage.What);
            platform::ClearUnreadableForTests();
        }
    }
    EXPECT_EQ(CParticleDeclarations::Instance().GetCount(), 0u);
}

// A well-formed file of another kind would declare nothing: named with the root found.
TEST_F(UnreadableDeclarationsTest, AFileOfAnotherKindIsNamedWithItsRoot)
{
    for (const SReader& reader : Readers()) {
        if (std::string(reader.File) == "properties/fonts.xml")
            continue; // the outermost element of fonts.xml may have any name
        SCOPED_TRACE(reader.File);
        fs::remove_all(Here("properties"));
        WriteDiskFile(Here("properties/resources.xml"), kResources);
        const char* other = std::string(reader.File) == "properties/sounds.xml" ? kParticles : kSounds;
        const std::string root = other == kSounds ? "sounds" : "particles";
        WriteDiskFile(Here(reader.File), other);
        const std::vector<SDeclarationProblem> problems = Read(reader);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().File, reader.File);
        EXPECT_NE(problems.front().What.find("its root element is <" + root + ">"), std::string::npos)
            << problems.front().What;
    }
    EXPECT_FALSE(CTextureDeclarations::Instance().IsLoaded());
    EXPECT_EQ(CClipDeclarations::Instance().Find("c"), nullptr);
}

// Clips and effects without their dumps and without any source: that is said too.
TEST_F(UnreadableDeclarationsTest, NoSourceAtAllIsNamed)
{
    EXPECT_EQ(Read(Readers()[3]).front().Text(), "properties/clips.xml is missing, and no clips/*.xml file is there");
    EXPECT_EQ(Read(Readers()[4]).front().Text(),
              "properties/particle.xml is missing, and no properties/particles/*.xml file is there");
    EXPECT_EQ(Read(Readers()[1]).front().Text(), "properties/sounds.xml is missing");
}

// A dump that is there stands for its XML: one that cannot be read is told, and (but for
// the sounds, which take the XML as for a damaged dump) nothing of the XML beside it is
// used in its place.
TEST_F(UnreadableDeclarationsTest, ADumpThatCannotBeReadIsToldAsADamagedOne)
{
    const struct {
        size_t Reader;
        const char* Dump;
        bool XmlTaken;
    } cases[] = {
        {0, "properties/resources.bindump", false},
        {1, "properties/sounds.bindump", true},
        {3, "properties/clips.bindump", false},
        {4, "properties/particles.bindump", false},
    };
    for (const auto& c : cases) {
        const SReader& reader = Readers()[c.Reader];
        SCOPED_TRACE(c.Dump);
        fs::remove_all(Here("properties"));
        WriteDiskFile(Here("properties/resources.xml"), kResources);
        WriteDiskFile(Here(reader.File), reader.Text);
        WriteDiskFile(Here(c.Dump), "");
        const std::vector<SDeclarationProblem> problems = Read(reader);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().Text(), std::string(c.Dump) + " is empty");
    }
    EXPECT_FALSE(CTextureDeclarations::Instance().IsLoaded());
    EXPECT_EQ(CClipDeclarations::Instance().Find("c"), nullptr);
    EXPECT_EQ(CParticleDeclarations::Instance().GetCount(), 0u);
}

// The language copy is the file read: its damage is never blamed on the intact file.
TEST_F(UnreadableDeclarationsTest, ADamagedLanguageCopyIsTheFileNamed)
{
    for (const SReader& reader : Readers()) {
        // Clips and effects are read from the disk as they are, with no language copy.
        if (std::string(reader.File).find("clips") != std::string::npos ||
            std::string(reader.File).find("particle") != std::string::npos)
            continue;
        SCOPED_TRACE(reader.File);
        fs::remove_all(Here("properties"));
        fs::remove_all(Here("!langs"));
        WriteDiskFile(Here("properties/resources.xml"), kResources);
        WriteDiskFile(Here(reader.File), reader.Text);
        std::string cut = reader.Text;
        cut.resize(cut.size() - 3);
        WriteDiskFile(Here(std::string("!langs/de/") + reader.File), cut);
        const std::vector<SDeclarationProblem> problems = Read(reader, "de_DE.UTF-8");
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front().File, std::string("!langs/de/") + reader.File);
        EXPECT_EQ(problems.front().What.rfind("ends inside", 0), 0u) << problems.front().What;
    }
}

// A clip or effect naming a texture image no declaration holds: named once, with its file.
// A damaged language copy of a clip or effect dump beside the intact source is the file
// named, in the problem and in the box.
TEST_F(UnreadableDeclarationsTest, ADamagedLanguageCopyOfADumpIsTheFileNamed)
{
    const struct {
        size_t Reader;
        const char* Dump;
    } cases[] = {{3, "properties/clips.bindump"}, {4, "properties/particles.bindump"}};
    for (const auto& c : cases) {
        const SReader& reader = Readers()[c.Reader];
        SCOPED_TRACE(c.Dump);
        fs::remove_all(Here("properties"));
        fs::remove_all(Here("!langs"));
        WriteDiskFile(Here("properties/resources.xml"), kResources);
        WriteDiskFile(Here(reader.File), reader.Text);
        const std::string copy = std::string("!langs/de/") + c.Dump;
        WriteDiskFile(Here(copy), "not a dump of any kind");
        Start("de_DE.UTF-8");
        ::testing::internal::CaptureStderr();
        const std::vector<SDeclarationProblem> problems = reader.Read();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().Text(), copy + " is damaged or of another version");
        EXPECT_NE(errors.find("Error: '" + copy + "' has wrong format version or is corrupted."), std::string::npos)
            << errors;
    }
}

TEST_F(UnreadableDeclarationsTest, TextureImagesNoDeclarationHoldsAreNamedOnce)
{
    WriteDiskFile(Here("properties/resources.xml"), kResources);
    WriteDiskFile(Here("properties/clips.xml"),
                  "<?xml version='1.0'?><clips><Clip id='c' w='1' h='1'><image id='e' i_id='gone'/>"
                  "<image id='e' i_id='gone'/><image id='f' i_id='door'/></Clip></clips>");
    WriteDiskFile(Here("properties/particle.xml"),
                  "<?xml version='1.0'?><particles><particle id='p' tex_id='lost'/><particle id='q'/></particles>");
    Start(nullptr);
    ASSERT_TRUE(CTextureDeclarations::Instance().Load());
    const auto declared = [](const char* image) { return CTextureDeclarations::Instance().FindImage(image) != nullptr; };
    CLogCapture log;
    CClipDeclarations::Instance().Load();
    CClipDeclarations::Instance().ReportUndeclaredImages(declared);
    CParticleDeclarations::Instance().Load();
    CParticleDeclarations::Instance().ReportUndeclaredImages(declared);
    const std::string clip = "properties/clips.xml clip \"c\" (its image \"e\") names the texture image \"gone\", "
                             "which no texture declaration holds";
    const std::string effect =
        "properties/particle.xml particle \"p\" names the texture image \"lost\", which no texture declaration holds";
    EXPECT_EQ(log.Count(clip), 1u) << log.Contents();
    EXPECT_EQ(log.Count(effect), 1u) << log.Contents();
    EXPECT_EQ(log.Count("names the texture image"), 2u) << log.Contents();
}

} // namespace
} // namespace kt::core
