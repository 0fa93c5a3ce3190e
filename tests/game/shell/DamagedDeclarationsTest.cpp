// Every declaration file of the demo, with one element left open and cut in half: the
// reader the game starts with names the file, and the line where it can be found, in
// the log and on standard error. Damaged texture declarations are refused whole, and
// damaged clips and particle effects are told as leaving declarations out (the start
// then ends, see adventure_damaged_data); the others keep what they held.
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/decl/SoundDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/settings/SettingsGroup.h"
#include "core/xml/XmlDamage.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using namespace kt;

struct SDeclarationFile {
    const char* DemoFile; // under demo/properties
    const char* Path;     // where the game reads it
    std::function<void()> Read;
    bool Refused = false; // the textures: nothing is held
    // Clips and particle effects: the damage is what leaves declarations out.
    const core::CDeclarationDump* LeftOut = nullptr;
};

size_t Count(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

std::string DemoText(const char* name)
{
    std::ifstream in(std::string(kt::test::DemoDir()) + "/properties/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "/" of the first empty element ending a line in the second half of the file
// dropped; its name and the line of its start tag in open.
std::string DropASlash(std::string text, core::SXmlOpenElement& open)
{
    for (size_t at = text.find("/>\n", text.size() / 2); at != std::string::npos; at = text.find("/>\n", at + 2)) {
        const size_t start = text.rfind('<', at);
        const std::regex name(R"(^<(\w+))");
        std::smatch match;
        const std::string tag = text.substr(start, at - start);
        if (!std::regex_search(tag, match, name))
            continue;
        open = {match[1], 1 + int(std::count(text.begin(), text.begin() + long(start), '\n'))};
        text.erase(at, 1);
        break;
    }
    return text;
}

class DamagedDeclarationsTest : public core::testing::FileSystemFixture {
protected:
    void TearDown() override
    {
        // The singletons let go of what they hold before the file system goes.
        core::CTextureDeclarations::Instance().Load();
        core::CClipDeclarations::Instance().Clear();
        core::CParticleDeclarations::Instance().Clear();
        core::testing::FileSystemFixture::TearDown();
    }
    // What reading the file as written said in the log and on standard error.
    void ReadDamaged(const SDeclarationFile& file, const std::string& text, std::string& logged, std::string& errors)
    {
        kt::test::WriteDiskFile(Here(file.Path), text);
        Start(nullptr);
        core::testing::CLogCapture log;
        ::testing::internal::CaptureStderr();
        file.Read();
        errors = ::testing::internal::GetCapturedStderr();
        logged = log.Contents();
        fs::remove(Here(file.Path));
    }
};

const std::vector<SDeclarationFile>& Files()
{
    static const std::vector<SDeclarationFile> files = {
        {"resources.xml", "properties/resources.xml", [] { core::CTextureDeclarations::Instance().Load(); }, true},
        {"sounds.xml", "properties/sounds.xml", [] { core::CSoundDeclarations().Load(); }},
        {"fonts.xml", "properties/fonts.xml",
         [] { core::CResourceDeclarations().LoadFile("properties/fonts.xml", nullptr); }},
        {"clips.xml", "properties/clips.xml", [] { core::CClipDeclarations::Instance().Load(); }, false,
         &core::CClipDeclarations::Instance()},
        {"clips.xml", "clips/demo.xml", [] { core::CClipDeclarations::Instance().Load(); }, false,
         &core::CClipDeclarations::Instance()},
        {"particle.xml", "properties/particle.xml", [] { core::CParticleDeclarations::Instance().Load(); }, false,
         &core::CParticleDeclarations::Instance()},
        {"particle.xml", "properties/particles/demo.xml", [] { core::CParticleDeclarations::Instance().Load(); },
         false, &core::CParticleDeclarations::Instance()},
        // Read through the settings tree, as the cutscene player, the background sounds
        // and the navigation arrows read them.
        {"cutscenes.xml", "properties/cutscenes.xml",
         [] { core::CSettingsGroup().LoadXml("properties/cutscenes.xml"); }},
        {"background_sounds.xml", "properties/background_sounds.xml",
         [] { core::CSettingsGroup().LoadXml("properties/background_sounds.xml"); }},
        {"navigation_arrows.xml", "properties/navigation_arrows.xml",
         [] { core::CSettingsGroup().LoadXml("properties/navigation_arrows.xml"); }},
    };
    return files;
}

TEST_F(DamagedDeclarationsTest, AnElementLeftOpenIsNamedWithItsLine)
{
    for (const SDeclarationFile& file : Files()) {
        core::SXmlOpenElement open;
        const std::string text = DropASlash(DemoText(file.DemoFile), open);
        ASSERT_GT(open.Line, 0) << file.DemoFile << ": no empty element to open";
        const std::string said = std::string(file.Path) + " ends inside 1 open elements (the element <" + open.Name +
                                 "> opened at line " + std::to_string(open.Line) +
                                 " is never closed); the file is cut short or damaged";
        std::string logged;
        std::string errors;
        ReadDamaged(file, text, logged, errors);
        EXPECT_EQ(Count(logged, said), 1u) << file.Path << " logged:\n" << logged;
        EXPECT_EQ(Count(errors, said), 1u) << file.Path << " said:\n" << errors;
        if (file.Refused) {
            EXPECT_EQ(core::CTextureDeclarations::Instance().GetProblem(), said);
        }
        if (file.LeftOut) {
            ASSERT_NE(file.LeftOut->GetIncomplete(), nullptr) << file.Path;
            EXPECT_EQ(file.LeftOut->GetIncomplete()->Text(), said);
        }
    }
    EXPECT_FALSE(core::CTextureDeclarations::Instance().IsLoaded());
}

TEST_F(DamagedDeclarationsTest, AFileCutInHalfIsNamedWithTheElementOpenWhereItEnds)
{
    for (const SDeclarationFile& file : Files()) {
        const std::string whole = DemoText(file.DemoFile);
        const std::regex said(std::regex_replace(file.Path, std::regex(R"([.])"), R"(\.)") +
                              " ends inside [0-9]+ open elements \\(the element <\\w+> opened at line [0-9]+ is "
                              "never closed\\); the file is cut short or damaged");
        std::string logged;
        std::string errors;
        ReadDamaged(file, whole.substr(0, whole.size() / 2), logged, errors);
        EXPECT_TRUE(std::regex_search(logged, said)) << file.Path << " logged:\n" << logged;
        EXPECT_TRUE(std::regex_search(errors, said)) << file.Path << " said:\n" << errors;
        if (file.Refused) {
            EXPECT_TRUE(std::regex_match(core::CTextureDeclarations::Instance().GetProblem(), said));
        }
        if (file.LeftOut) {
            ASSERT_NE(file.LeftOut->GetIncomplete(), nullptr) << file.Path;
            EXPECT_TRUE(std::regex_match(file.LeftOut->GetIncomplete()->Text(), said)) << file.Path;
        }
    }
}

// The sounds before the cut still play.
TEST_F(DamagedDeclarationsTest, WhatCameBeforeTheDamageIsKept)
{
    const std::string whole = DemoText("sounds.xml");
    const auto records = [this](const std::string& text) {
        kt::test::WriteDiskFile(Here("properties/sounds.xml"), text);
        Start(nullptr);
        core::CSoundDeclarations sounds;
        EXPECT_TRUE(sounds.Load());
        return core::GetSoundRecordCount(sounds.GetDump().GetReader());
    };
    const uint32_t all = records(whole);
    const uint32_t half = records(whole.substr(0, whole.size() / 2));
    EXPECT_GT(half, 0u);
    EXPECT_LT(half, all);
}

} // namespace
} // namespace game
