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

// A well-formed file of another kind is named with the root found, and nothing of it is
// kept, though it holds declarations of the reader's kind.
TEST_F(UnreadableDeclarationsTest, AFileOfAnotherKindIsNamedWithItsRoot)
{
    for (const SReader& reader : Readers()) {
        if (std::string(reader.File) == "properties/fonts.xml")
            continue; // the outermost element of fonts.xml may have any name
        SCOPED_TRACE(reader.File);
        fs::remove_all(Here("properties"));
        WriteDiskFile(Here("properties/resources.xml"), kResources);
        const std::string own = reader.Text;
        const std::string other = "<?xml version='1.0'?><Workspace>" + own.substr(own.find("?>") + 2) + "</Workspace>";
        WriteDiskFile(Here(reader.File), other);
        const std::vector<SDeclarationProblem> problems = Read(reader);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().File, reader.File);
        EXPECT_NE(problems.front().What.find("its root element is <Workspace>"), std::string::npos)
            << problems.front().What;
    }
    EXPECT_FALSE(CTextureDeclarations::Instance().IsLoaded());
    EXPECT_EQ(CClipDeclarations::Instance().Find("c"), nullptr);
    EXPECT_EQ(CParticleDeclarations::Instance().GetCount(), 0u);
}

// Of the clip and effect files read one by one, a refused one adds nothing and replaces
// nothing: what the others declare is held as if it were not there.
TEST_F(UnreadableDeclarationsTest, ARefusedFileAmongSeveralTakesNothingFromTheOthers)
{
    fs::remove_all(Here("properties"));
    WriteDiskFile(Here("clips/a.xml"), "<?xml version='1.0'?><Clip id='c' w='5' h='1'/>");
    WriteDiskFile(Here("clips/b.xml"),
                  "<?xml version='1.0'?><Workspace><Clip id='c' w='9' h='1'/><Clip id='d' w='1' h='1'/></Workspace>");
    WriteDiskFile(Here("properties/particles/a.xml"),
                  "<?xml version='1.0'?><particles><particle id='p' emission='5'/></particles>");
    WriteDiskFile(Here("properties/particles/b.xml"),
                  "<?xml version='1.0'?><Workspace><particle id='p' emission='9'/><particle id='q'/></Workspace>");
    Start(nullptr);
    CClipDeclarations& clips = CClipDeclarations::Instance();
    CParticleDeclarations& particles = CParticleDeclarations::Instance();
    clips.Load();
    particles.Load();
    ASSERT_EQ(clips.GetProblems().Get().size(), 1u);
    EXPECT_EQ(clips.GetProblems().Get().front().File, "clips/b.xml");
    ASSERT_EQ(particles.GetProblems().Get().size(), 1u);
    EXPECT_EQ(particles.GetProblems().Get().front().File, "properties/particles/b.xml");
    ASSERT_NE(clips.Find("c"), nullptr);
    EXPECT_EQ(clips.Find("c")->Width, 5.0f);
    EXPECT_EQ(clips.Find("d"), nullptr);
    ASSERT_EQ(particles.GetCount(), 1u);
    ASSERT_NE(particles.Find("p"), nullptr);
    EXPECT_EQ(particles.Find("p")->Emission, 5.0f);
}

// A number of a clip or an effect that cannot be read is named with its file and the line
// of its element, as the game's settings name theirs; what the conversion gave is kept.
TEST_F(UnreadableDeclarationsTest, ANumberItCannotReadIsNamedWithFileAndLine)
{
    const std::string particle = "<?xml version='1.0'?>\n<particles>\n<particle id='p' ";
    const std::string clip = "<?xml version='1.0'?>\n<Clip id='c' w='1' h='1'>\n<image id='e' i_id='door'>\n<kp ";
    const struct {
        size_t Reader;
        std::string Text;
        std::string Said; // empty: nothing to say
    } cases[] = {
        {4, particle + "emission='lots'/></particles>",
         "properties/particle.xml:3: value \"lots\" of attribute emission in <particle> is not a valid float; 0 is "
         "used"},
        {4, particle + "max_life_particles='9999999999'/></particles>",
         "properties/particle.xml:3: value \"9999999999\" of attribute max_life_particles in <particle> is not a "
         "valid int; 2147483647 is used"},
        {4, particle + "flags='2.5'/></particles>",
         "properties/particle.xml:3: value \"2.5\" of attribute flags in <particle> is not a valid int; 2 is used"},
        {4, particle + "start_color='0xFF'/></particles>",
         "properties/particle.xml:3: value \"0xFF\" of attribute start_color in <particle> is not a colour as one "
         "decimal 32-bit number; 0x00000000 is used"},
        {4, particle + "pos='1 x'/></particles>",
         "properties/particle.xml:3: value \"1 x\" of attribute pos in <particle> is not two numbers apart by "
         "blanks; \"1 0\" is used"},
        {4, particle + "emission='2.5e1' start_color='-1' pos='4' size='1 2 3 4 5' flags=''/></particles>", ""},
        {3, clip + "t='soon'/></image></Clip>",
         "properties/clips.xml:4: value \"soon\" of attribute t in <kp> is not a valid int; 0 is used"},
        {3, clip + "c='4294967296'/></image></Clip>",
         "properties/clips.xml:4: value \"4294967296\" of attribute c in <kp> is not a colour as one decimal 32-bit "
         "number; 0x00000000 is used"},
        {3, clip + "py='1 2 3 4 5 6 7 8 9'/></image></Clip>",
         "properties/clips.xml:4: value \"1 2 3 4 5 6 7 8 9\" of attribute py in <kp> is not eight numbers apart by "
         "blanks; \"1 2 3 4 5 6 7 8\" is used"},
        {3, clip + "t='500' c='-1' p='10' a=' 1.5 '/></image></Clip>", ""},
    };
    for (const auto& c : cases) {
        const SReader& reader = Readers()[c.Reader];
        SCOPED_TRACE(c.Text);
        fs::remove_all(Here("properties"));
        WriteDiskFile(Here("properties/resources.xml"), kResources);
        WriteDiskFile(Here(reader.File), c.Text);
        const std::vector<SDeclarationProblem> problems = Read(reader);
        if (c.Said.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front().Text();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().Text(), c.Said);
    }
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
        // On the disk, then as an empty entry of the pack, named with it.
        for (const char* in : {"", " in game.pack"}) {
            const SReader& reader = Readers()[c.Reader];
            SCOPED_TRACE(std::string(c.Dump) + in);
            fs::remove_all(Here("properties"));
            fs::remove(Here("game.pack"));
            WriteDiskFile(Here("properties/resources.xml"), kResources);
            WriteDiskFile(Here(reader.File), reader.Text);
            if (*in)
                WritePack(Here("game.pack"), {{c.Dump, ""}});
            else
                WriteDiskFile(Here(c.Dump), "");
            const std::vector<SDeclarationProblem> problems = Read(reader);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.front().Text(), std::string(c.Dump) + in + " is empty");
        }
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
// named, in the problem that leaves every declaration out and on standard error.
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
        const std::string said = copy + " has wrong format version or is corrupted.\nSupported format: " +
                                 (c.Reader == 3 ? "2" : "1") + ", format in bindump: 32";
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().Text(), said);
        EXPECT_NE(errors.find(said), std::string::npos) << errors;
        const CDeclarationDump& declarations = c.Reader == 3 ? static_cast<const CDeclarationDump&>(
                                                                   CClipDeclarations::Instance())
                                                             : CParticleDeclarations::Instance();
        ASSERT_NE(declarations.GetIncomplete(), nullptr);
        EXPECT_EQ(declarations.GetIncomplete()->Text(), said);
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
