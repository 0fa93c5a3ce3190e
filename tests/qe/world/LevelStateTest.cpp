#include "tests/qe/QuestTestSupport.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/dump/Guid.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/SceneScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace qe {
namespace {

using kt::test::CTempFolder;
using kt::test::WriteDiskFile;
using Bytes = std::vector<uint8_t>;

class LevelStateTest : public ::testing::Test {
protected:
    void SetUp() override { m_Old = std::filesystem::current_path(); }
    void TearDown() override
    {
        m_Levels.clear();
        std::filesystem::current_path(m_Old);
    }

    void Build(const std::string& xml)
    {
        WriteDiskFile(m_Folder / "properties/quest.xml", xml);
        std::filesystem::current_path(m_Folder.Path());
        m_Quest.BuildFromXml();
    }
    CLevel& Make(const char* name)
    {
        m_Levels.emplace_back(m_Quest.CreateLevel(name, nullptr, nullptr));
        EXPECT_NE(m_Levels.back(), nullptr);
        return *m_Levels.back();
    }
    static Bytes Save(CLevel& level)
    {
        CBinaryWriter writer;
        writer.Allocate(level.GetStateSize());
        level.SaveState(writer);
        EXPECT_FALSE(writer.HasFailed());
        EXPECT_EQ(writer.GetLength(), level.GetStateSize());
        return Bytes(writer.GetData(), writer.GetData() + writer.GetLength());
    }

    CTempFolder m_Folder{"kt_level_state"};
    std::filesystem::path m_Old;
    CQuestStructure m_Quest;
    std::vector<std::unique_ptr<CLevel>> m_Levels;
};

void I32(Bytes& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
}
void U64(Bytes& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void F32(Bytes& out, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    I32(out, bits);
}

// A scene's block: its guid, object count, activations, the z table, then the states.
void SceneBlock(Bytes& out, const char* scene, int activations,
                const std::vector<std::tuple<const char*, float, int32_t>>& objects)
{
    U64(out, PackGuid(scene));
    I32(out, static_cast<int32_t>(objects.size()));
    I32(out, activations);
    for (const auto& [guid, z, state] : objects) {
        U64(out, PackGuid(guid));
        F32(out, z);
    }
    for (const auto& [guid, z, state] : objects) {
        U64(out, PackGuid(guid));
        I32(out, state);
    }
}

// Offsets in the first level's block: the hall's z table starts at 4 + 8 + 8.
constexpr size_t kHallZTable = 20;
constexpr size_t kHallStates = kHallZTable + 5 * 12;
constexpr size_t kDeskBlock = kHallStates + 5 * 12;

TEST_F(LevelStateTest, ExampleLevelBytes)
{
    Build(test::ExampleQuestXml());
    CLevel& level = Make("level_01");
    // Objects are listed front first, z -1, -2, ...; the state words are the object flags,
    // and the candle clip plays from the start (2^30).
    Bytes expected;
    I32(expected, 2);
    SceneBlock(expected, "sHall", 0,
               {{"oExit", -1, 0}, {"oDeskA", -2, 0}, {"oDeskL", -3, 2}, {"oCandle", -4, 1 << 30}, {"oHallBg", -5, 1}});
    SceneBlock(expected, "sDesk", 0, {{"oKey", -1, 0}, {"oDeskBg", -2, 1}});
    // 4 + 2 x 8 + (8 + 5 x 24) + (8 + 2 x 24) bytes before the scripts' part, which is the
    // scripts' own (73 bytes for the two scenes' 4 + 1 blocks: 277 in all).
    ASSERT_EQ(expected.size(), 204u);
    CBinaryWriter scripts;
    scripts.Allocate(level.GetScripts()->GetStateSize());
    level.GetScripts()->SaveState(scripts);
    expected.insert(expected.end(), scripts.GetData(), scripts.GetData() + scripts.GetLength());
    EXPECT_EQ(level.GetStateSize(), 204u + level.GetScripts()->GetStateSize());
    EXPECT_EQ(Save(level), expected);
    // The second level: one scene of an area and a picture.
    Bytes second;
    I32(second, 1);
    SceneBlock(second, "sGarden", 0, {{"oGate", -1, 0}, {"oGardenBg", -2, 1}});
    const Bytes saved = Save(Make("level_02"));
    ASSERT_GE(saved.size(), second.size());
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + static_cast<ptrdiff_t>(second.size())), second);
}

TEST_F(LevelStateTest, StatesZOrderAndActivationsComeBack)
{
    Build(test::ExampleQuestXml());
    CLevel& played = Make("level_01");
    CScene& hall = *played.FindScene("hall");
    hall.Activate();
    hall.Activate();
    hall.FindObject("desk_area_light")->SetStateFlags(0);
    hall.FindObject("exit_door")->SetStateFlags(CSceneObject::StateDisabled | CSceneObject::StateNotClickable);
    // The background moves to the front; the sort happens as the scene is saved.
    hall.FindObject("hall_bg")->SetZ(10.0f);
    hall.SetSortOnUpdate(true);
    CClipObject* candle = nullptr;
    ASSERT_TRUE(hall.TryGetClip("candle", candle));
    candle->Play();
    candle->SetStateFlags(CSceneObject::StateHidden);
    const Bytes saved = Save(played);
    EXPECT_STREQ(hall.GetObjects()[0]->GetName().GetText(), "hall_bg");
    // A playing clip adds 2^30 to its state word (the candle's state is the fifth).
    int32_t candleState;
    std::memcpy(&candleState, &saved[kHallStates + 4 * 12 + 8], 4);
    EXPECT_EQ(candleState, (1 << 30) | CSceneObject::StateHidden);

    CLevel& fresh = Make("level_01");
    ASSERT_TRUE(fresh.LoadState(saved.data(), static_cast<uint32_t>(saved.size())));
    CScene& loaded = *fresh.FindScene("hall");
    EXPECT_EQ(loaded.GetActivationCount(), 2);
    std::vector<std::string> order;
    for (const CSceneObject* object : loaded.GetObjects())
        order.push_back(object->GetName().GetText());
    EXPECT_EQ(order, (std::vector<std::string>{"hall_bg", "exit_door", "desk_area", "desk_area_light", "candle"}));
    EXPECT_EQ(loaded.FindObject("desk_area_light")->GetStateFlags(), 0);
    EXPECT_EQ(loaded.FindObject("exit_door")->GetStateFlags(), 5);
    EXPECT_FLOAT_EQ(loaded.FindObject("hall_bg")->GetZ(), 10.0f);
    CClipObject* loadedCandle = nullptr;
    ASSERT_TRUE(loaded.TryGetClip("candle", loadedCandle));
    EXPECT_TRUE(loadedCandle->IsPlaying());
    EXPECT_TRUE(loadedCandle->IsInitialised());
    EXPECT_EQ(loadedCandle->GetStateFlags(), CSceneObject::StateHidden);
    EXPECT_EQ(Save(fresh), saved);
}

TEST_F(LevelStateTest, AGuidMissingFromTheZTableGivesZeroInFront)
{
    Build(test::ExampleQuestXml());
    Bytes saved = Save(Make("level_01"));
    // The background's z entry (the fifth) names no object now.
    const size_t entry = kHallZTable + 4 * 12;
    saved[entry] ^= 0x3F;
    // Its state, which loading reads in the new order, follows the front objects.
    CLevel& level = Make("level_01");
    Bytes reordered = saved;
    // With z 0.0 the background sorts first: its state must come first in the block.
    Bytes states(saved.begin() + kHallStates, saved.begin() + kHallStates + 60);
    std::rotate(states.begin(), states.begin() + 48, states.end());
    std::copy(states.begin(), states.end(), reordered.begin() + kHallStates);
    ASSERT_TRUE(level.LoadState(reordered.data(), static_cast<uint32_t>(reordered.size())));
    const CScene& hall = *level.FindScene("hall");
    EXPECT_STREQ(hall.GetObjects()[0]->GetName().GetText(), "hall_bg");
    EXPECT_EQ(hall.GetObjects()[0]->GetZ(), 0.0f);
    // In the saved order its state is met where another object's is expected.
    EXPECT_FALSE(Make("level_01").LoadState(saved.data(), static_cast<uint32_t>(saved.size())));
}

// Every way a block can disagree with the level fails the load.
TEST_F(LevelStateTest, MismatchesFail)
{
    Build(test::ExampleQuestXml());
    const Bytes good = Save(Make("level_01"));
    const auto put32 = [](Bytes& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"scene count", [&](Bytes& b) { put32(b, 0, 3); }},
        {"first scene guid", [&](Bytes& b) { b[4] ^= 1; }},
        {"object count", [&](Bytes& b) { put32(b, 12, 4); }},
        {"activation count", [&](Bytes& b) { put32(b, 16, 3); }},
        {"object guid", [&](Bytes& b) { b[kHallStates] ^= 1; }},
        {"not-a-number z", [&](Bytes& b) { put32(b, kHallZTable + 8, 0x7FC00000); }},
        {"second scene guid", [&](Bytes& b) { b[kDeskBlock] ^= 1; }},
        {"scripts", [&](Bytes& b) { put32(b, b.size() - Make("level_01").GetScripts()->GetStateSize(), 7); }},
        {"swapped scenes",
         [&](Bytes& b) {
             // The desk's block first, then the hall's.
             Bytes hall(b.begin() + 4, b.begin() + kDeskBlock);
             Bytes desk(b.begin() + kDeskBlock, b.begin() + kDeskBlock + 8 + 8 + 2 * 24);
             Bytes swapped(b.begin(), b.begin() + 4);
             swapped.insert(swapped.end(), desk.begin(), desk.end());
             swapped.insert(swapped.end(), hall.begin(), hall.end());
             swapped.insert(swapped.end(), b.begin() + kDeskBlock + 64, b.end());
             b = swapped;
         }},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(Make("level_01").LoadState(damaged.data(), static_cast<uint32_t>(damaged.size()))) << c.what;
    }
    // A block cut anywhere fails without reading past its end.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(Make("level_01").LoadState(good.data(), static_cast<uint32_t>(size))) << size;
    EXPECT_TRUE(Make("level_01").LoadState(good.data(), static_cast<uint32_t>(good.size())));
}

TEST_F(LevelStateTest, GroupsCarryTheirChildren)
{
    Build(test::OneSceneXml("<group id=\"g\" guid=\"G\"><image id=\"a\" guid=\"A\"/><image id=\"b\" guid=\"B\"/>"
                            "</group><image id=\"i\" guid=\"I\"/>"));
    CLevel& level = Make("L");
    // 4 + 8 + (8 + (12 + 16 + 2 x 12) + 24) + the scripts.
    EXPECT_EQ(level.GetStateSize(), 4u + 8 + 8 + 52 + 24 + level.GetScripts()->GetStateSize());
    CGroupObject* group = level.GetScene(0)->GetGroup("g");
    group->GetChildren()[1]->SetStateFlags(CSceneObject::StateHidden);
    Bytes saved = Save(level);
    CLevel& fresh = Make("L");
    ASSERT_TRUE(fresh.LoadState(saved.data(), static_cast<uint32_t>(saved.size())));
    EXPECT_EQ(fresh.GetScene(0)->GetGroup("g")->GetChildren()[1]->GetStateFlags(), CSceneObject::StateHidden);
    // The group's child count (after the z table, the group's guid and state word).
    const size_t childCount = 4 + 8 + 8 + 2 * 12 + 12;
    ASSERT_EQ(saved[childCount], 2);
    saved[childCount] = 3;
    EXPECT_FALSE(Make("L").LoadState(saved.data(), static_cast<uint32_t>(saved.size())));
}

TEST_F(LevelStateTest, ALevelWithoutScenesSavesItsCounts)
{
    Build("<?xml version=\"1.0\"?><quest><Structure><level id=\"E\"/></Structure></quest>");
    CLevel& level = Make("E");
    EXPECT_EQ(level.GetStateSize(), 4u + level.GetScripts()->GetStateSize());
    const Bytes saved = Save(level);
    EXPECT_TRUE(Make("E").LoadState(saved.data(), static_cast<uint32_t>(saved.size())));
}

} // namespace
} // namespace qe
