// Clip and particle declarations that cannot all be read: a dump cut short or of another
// version, a source left with an element open, empty or missing. Each names the file and
// why as what leaves declarations out (the game then refuses to start with it); a dump
// that is there is never passed over for the intact XML beside it. A number that cannot
// be read or a texture name that names nothing leaves no declaration out.
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "tests/core/fs/FsFixtures.h"

#include <string>
#include <vector>

namespace kt::core {
namespace {

using namespace testing;

// Two clips of one image element each: 120 + 276 + 96 + 4 = 496 bytes a block, after the
// 8-byte header and a directory of two 100-byte entries.
const char* const kClips =
    "<?xml version='1.0'?>\n<clips>\n<Clip id='a' w='1' h='1'>\n<image id='e' i_id='door'/>\n</Clip>\n"
    "<Clip id='b' w='1' h='1'>\n<image id='e' i_id='door'>\n<kp t='0' a='1'/>\n<kp t='500' a='0'/>\n</image>\n"
    "</Clip>\n</clips>\n";
// Three effects of 384 bytes each after the 8-byte header.
const char* const kParticles = "<?xml version='1.0'?>\n<particles>\n<particle id='p' emission='5'/>\n"
                               "<particle id='q' emission='6'/>\n<particle id='r' emission='7'/>\n</particles>\n";

class IncompleteDeclarationsTest : public FileSystemFixture {
protected:
    void TearDown() override
    {
        CClipDeclarations::Instance().Clear();
        CParticleDeclarations::Instance().Clear();
        FileSystemFixture::TearDown();
    }
    // The dump of the kind that the XML file beside it builds, as bytes.
    std::string DumpOf(CDeclarationDump& declarations, const char* xmlFile, const char* xml)
    {
        WriteDiskFile(Here(xmlFile), xml);
        Start(nullptr);
        declarations.Load();
        EXPECT_EQ(declarations.GetIncomplete(), nullptr);
        EXPECT_TRUE(declarations.SaveDump());
        return ReadDiskFile(Here(declarations.GetDumpFile()));
    }
    // What loading the dump file holding bytes, beside the intact XML, leaves out.
    std::string LoadDump(CDeclarationDump& declarations, const std::string& bytes)
    {
        fs::remove(Here(declarations.GetDumpFile()));
        WriteDiskFile(Here(declarations.GetDumpFile()), bytes);
        Start(nullptr);
        declarations.Load();
        const SDeclarationProblem* incomplete = declarations.GetIncomplete();
        if (!incomplete)
            return "";
        EXPECT_EQ(incomplete->File, declarations.GetDumpFile());
        // Nothing is held: neither the dump nor the intact XML beside it.
        EXPECT_EQ(declarations.GetDump().GetSize(), 0u);
        return incomplete->What;
    }
    struct SCut {
        size_t Length;
        const char* What; // after "is damaged: it ends at byte <Length>, "
    };
    // The dump whole cut at each length: refused whole, beside its intact XML, naming
    // the byte it ends at and what it cuts.
    void ExpectCutsNamed(CDeclarationDump& declarations, const std::string& whole, const std::vector<SCut>& cuts)
    {
        for (const SCut& cut : cuts) {
            SCOPED_TRACE(cut.Length);
            EXPECT_EQ(LoadDump(declarations, whole.substr(0, cut.Length)),
                      "is damaged: it ends at byte " + std::to_string(cut.Length) + ", " + cut.What +
                          "; the file is cut short");
        }
        EXPECT_EQ(LoadDump(declarations, whole), "");
    }
};

TEST_F(IncompleteDeclarationsTest, AClipDumpCutShortIsNamedWithWhereItEnds)
{
    CClipDeclarations& clips = CClipDeclarations::Instance();
    const std::string whole = DumpOf(clips, "properties/clips.xml", kClips);
    ASSERT_EQ(whole.size(), 8u + 200 + 496 + (496 + 2 * 72));
    ExpectCutsNamed(clips, whole,
                    {
                        {1, "inside its header (bytes 0 to 8)"},
                        {6, "inside its header (bytes 0 to 8)"},
                        {8, "before its directory of 2 clips (bytes 8 to 208)"},
                        {150, "inside its directory of 2 clips (bytes 8 to 208)"},
                        {208, "before clip \"a\" (bytes 208 to 328)"},
                        {400, "inside clip \"a\" (bytes 208 to 704)"},
                        {704, "before clip \"b\" (bytes 704 to 824)"},
                        {1000, "inside clip \"b\" (bytes 704 to 1344)"},
                        {whole.size() - 1, "inside clip \"b\" (bytes 704 to 1344)"},
                    });
    EXPECT_NE(clips.Find("b"), nullptr);
}

TEST_F(IncompleteDeclarationsTest, AParticleDumpCutShortIsNamedWithWhereItEnds)
{
    CParticleDeclarations& particles = CParticleDeclarations::Instance();
    const std::string whole = DumpOf(particles, "properties/particle.xml", kParticles);
    ASSERT_EQ(whole.size(), 8u + 3 * 384);
    ExpectCutsNamed(particles, whole,
                    {
                        {2, "inside its header (bytes 0 to 8)"},
                        {8, "before its 3 records (bytes 8 to 1160)"},
                        {500, "inside its 3 records (bytes 8 to 1160)"},
                        {whole.size() - 1, "inside its 3 records (bytes 8 to 1160)"},
                    });
    EXPECT_EQ(particles.GetCount(), 3u);
}

// Another version, or bytes of another kind, keep the words that give both versions;
// bytes damaged inside a dump of this version say what is wrong in it.
TEST_F(IncompleteDeclarationsTest, ADumpOfAnotherVersionOrDamagedInsideSaysWhich)
{
    CClipDeclarations& clips = CClipDeclarations::Instance();
    const std::string whole = DumpOf(clips, "properties/clips.xml", kClips);
    std::string older = whole;
    older[3] = 1;
    EXPECT_EQ(LoadDump(clips, older),
              "has wrong format version or is corrupted.\nSupported format: 2, format in bindump: 1");
    EXPECT_EQ(LoadDump(clips, "not a dump"),
              "has wrong format version or is corrupted.\nSupported format: 2, format in bindump: 32");
    std::string unsorted = whole;
    unsorted[8 + 8] = 'z'; // the first entry's id: "z" now sorts after "b"
    EXPECT_EQ(LoadDump(clips, unsorted).rfind("is damaged: directory: ", 0), 0u);
    EXPECT_EQ(LoadDump(clips, ""), "is empty");
}

// A source left with an element open, of either kind, one of several files, empty, or
// missing with nothing in its place: named with the line of the element left open.
TEST_F(IncompleteDeclarationsTest, ASourceThatCannotBeReadWholeLeavesDeclarationsOut)
{
    std::string keypointOpen = kClips;
    keypointOpen.replace(keypointOpen.find("<kp t='0' a='1'/>"), 17, "<kp t='0' a='1'>");
    std::string particleCut = kParticles;
    particleCut.resize(particleCut.find("<particle id='r'"));
    const struct {
        const char* File;
        std::string Text;
        bool Clips;
        std::string Said; // the text of what leaves declarations out
    } cases[] = {
        {"properties/clips.xml", keypointOpen, true,
         "properties/clips.xml ends inside 1 open elements (the element <kp> opened at line 8 is never closed); "
         "the file is cut short or damaged"},
        {"clips/b.xml", keypointOpen, true,
         "clips/b.xml ends inside 1 open elements (the element <kp> opened at line 8 is never closed); the file is "
         "cut short or damaged"},
        {"properties/clips.xml", "", true, "properties/clips.xml is empty"},
        {"properties/particle.xml", particleCut, false,
         "properties/particle.xml ends inside 1 open elements (the element <particles> opened at line 2 is never "
         "closed); the file is cut short or damaged"},
        {"properties/particles/b.xml", particleCut, false,
         "properties/particles/b.xml ends inside 1 open elements (the element <particles> opened at line 2 is never "
         "closed); the file is cut short or damaged"},
        {"properties/other.xml", "", false,
         "properties/particle.xml is missing, and no properties/particles/*.xml file is there"},
        {"properties/other.xml", "", true, "properties/clips.xml is missing, and no clips/*.xml file is there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        fs::remove_all(Here("properties"));
        fs::remove_all(Here("clips"));
        // Beside one of several files, an intact one.
        WriteDiskFile(Here("clips/a.xml"), "<?xml version='1.0'?><Clip id='c' w='1' h='1'/>");
        WriteDiskFile(Here("properties/particles/a.xml"), "<?xml version='1.0'?><particle id='s'/>");
        if (std::string(c.File) == "properties/other.xml") {
            fs::remove_all(Here("clips"));
            fs::remove_all(Here("properties/particles"));
        }
        WriteDiskFile(Here(c.File), c.Text);
        Start(nullptr);
        CDeclarationDump& declarations = c.Clips ? static_cast<CDeclarationDump&>(CClipDeclarations::Instance())
                                                 : CParticleDeclarations::Instance();
        declarations.Load();
        ASSERT_NE(declarations.GetIncomplete(), nullptr);
        EXPECT_EQ(declarations.GetIncomplete()->Text(), c.Said);
    }
}

// Every declaration is there: a number told with its line, or a texture no declaration
// holds, leaves nothing out.
TEST_F(IncompleteDeclarationsTest, AValueOrANameThatNamesNothingLeavesNothingOut)
{
    WriteDiskFile(Here("properties/clips.xml"),
                  "<?xml version='1.0'?>\n<Clip id='c' w='wide' h='1'>\n<image id='e' i_id='gone'/>\n</Clip>\n");
    Start(nullptr);
    CClipDeclarations& clips = CClipDeclarations::Instance();
    clips.Load();
    clips.ReportUndeclaredImages([](const char*) { return false; });
    EXPECT_EQ(clips.GetProblems().Get().size(), 2u);
    EXPECT_EQ(clips.GetIncomplete(), nullptr);
    EXPECT_NE(clips.Find("c"), nullptr);
}

} // namespace
} // namespace kt::core
