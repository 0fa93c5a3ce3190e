/*
 * Checks which cursor the controller picks for the object under the pointer and the item held, and
 * how it reports doors whose names give no direction. SetUp builds one hall with a row of objects,
 * and CursorAt moves the pointer over them and reads the result from the shared cursor manager.
 * The cursor persists between calls, so the order of the moves matters in the tests that expect it
 * to stay unchanged.
 */
#include "tests/game/play/PlayTestSupport.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/qe/ScriptTestSupport.h"

#include "core/diag/MessageBox.h"
#include "game/commands/RegisterCommands.h"
#include "game/session/CursorController.h"
#include "gui/desktop/CursorManager.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game {
namespace {

using kt::gui::CCursorManager;
using qe::test::Rect;
using qe::test::DoorBlock;
using qe::test::ActionBlock;

// Doors along the hall's top edge, 20 pixels apart; then a bare-click object and one
// that wants the key.
class CursorControllerTest : public test::QuestFolderFixture {
protected:
    void SetUp() override
    {
        test::QuestFolderFixture::SetUp();
        // The doors land at x = 0, 20, 40, 60, 80 and 100 in this order, and the tests address
        // them by those numbers, so a new name belongs at the end and must stay clear of "peek" at
        // 200.
        const char* doors[] = {"door_lu", "door hog", "gate", "gate_", "arch_x", "way_r"};
        std::string objects;
        std::string scripts;
        int x = 0;
        for (const char* door : doors) {
            objects += Rect(door, x, 0, 10, 10);
            scripts += DoorBlock(door, "street");
            x += 20;
        }
        objects += Rect("peek", 200, 0, 10, 10) + Rect("thing", 220, 0, 10, 10) + Rect("lock", 240, 0, 10, 10);
        scripts += DoorBlock("peek", "c1") + ActionBlock("thing") + ActionBlock("lock", "hall/key");
        // A door to a scene the level lacks.
        objects += Rect("hatch_d", 260, 0, 10, 10);
        // Loading accepts the missing target; the error comes only when the door is clicked.
        scripts += DoorBlock("hatch_d", "cellar");
        LoadQuest(test::StackQuestXml(objects, "", scripts));
        m_Play.Start("L");
        m_Play.Level->UpdateScripts(); // the blocks become available
        m_Controller.SetMinigameHost(m_Play.Host);
    }
    // The cursor after the pointer moved to (x, 5) of the hall holding the item.
    int32_t CursorAt(int x, const char* held = "")
    {
        qe::CSceneView& view = m_Play.Stack.GetTopView();
        // The scene must learn the pointer and the item first, because the controller is handed
        // only the view.
        view.GetScene()->UpdateCursorTarget({x, 5}, held);
        m_Controller.UpdateCursor(view);
        return CCursorManager::Instance().GetCursor();
    }
    int Reports(const std::string& name) const
    {
        int count = 0;
        // The closing quote in the searched text keeps 'gate' from also counting reports about
        // 'gate_'.
        for (const std::string& box : m_Boxes)
            count += box.find("Incorrect direction identifier '" + name + "'") != std::string::npos;
        return count;
    }

    // Declared before the controller, so it is destroyed after it and the host given to the
    // controller outlives it.
    test::CFakePlay m_Play;
    CCursorController m_Controller;
};

TEST_F(CursorControllerTest, CursorPerKindAndDoorSuffix)
{
    // The three rows at x = 240 differ only in the held item: nothing and a wrong item give the
    // same cursor, and only the key changes it. No object lies at x = 500, which gives the plain
    // pointer.
    const struct {
        int x;
        const char* held;
        int32_t cursor;
    } cases[] = {
        {0, "", 9},                          // "_lu"
        {20, "", 13},                        // " hog": the magnifier
        {100, "", 6},                        // "_r"
        {200, "", CCursorController::CursorCloseup},
        {220, "", CCursorManager::CursorHand},
        {240, "", CCursorController::CursorItemNeeded},
        {240, "hall/key", CCursorController::CursorItemFits},
        {240, "hall/other", CCursorController::CursorItemNeeded},
        {500, "", CCursorManager::CursorPointer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorAt(c.x, c.held), c.cursor) << c.x << " " << c.held;
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(CursorControllerTest, AnUnknownSuffixKeepsTheCursorAndIsReportedOnceUntilAGoodDoor)
{
    // Starts from a good door, so that 9 is a known cursor for the bad doors to leave in place.
    EXPECT_EQ(CursorAt(0), 9);
    // No separator, a trailing "_", an unknown suffix: looked up whole or by suffix,
    // none matches; the cursor stays and the first bad door is reported once.
    EXPECT_EQ(CursorAt(40), 9);
    EXPECT_EQ(CursorAt(60), 9);
    EXPECT_EQ(CursorAt(80), 9);
    EXPECT_EQ(CursorAt(40), 9);
    EXPECT_EQ(Reports("gate"), 1);
    EXPECT_EQ(Reports("gate_"), 0);
    EXPECT_EQ(Reports("arch_x"), 0);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "Error: Incorrect direction identifier 'gate':\nuse '_l', '_r', '_u', '_d', '_lu', '_ld', "
                          "'_ru', '_rd' or '_hog'");
    // A well named door clears the report, so the next bad one is told again.
    EXPECT_EQ(CursorAt(100), 6);
    // The cursor kept is now 6 from "way_r", not the earlier 9. "arch_x" was passed over silently
    // before and is reported this time, since the good door came between.
    EXPECT_EQ(CursorAt(80), 6);
    EXPECT_EQ(Reports("arch_x"), 1);
}

// In normal running boxes are not shown: the errors of a faulty door still reach
// standard error, once each, and the log, not the log alone.
TEST_F(CursorControllerTest, ErrorsOfAFaultyDoorReachStandardErrorWhereNoBoxShows)
{
    RegisterCommands();
    kt::core::SetMessageBoxesSuppressed(true);
    // Each fault is wrapped in a function so that it happens inside the loop, after the captures
    // have begun.
    const struct {
        const char* fault;
        std::function<void()> meet;
        const char* line;
        const char* logged;
    } cases[] = {
        {"no direction suffix", [this] { CursorAt(40); }, "Error: Incorrect direction identifier 'gate':\nuse '_l'",
         "message: Incorrect direction identifier 'gate':"},
        {"a scene the level lacks", [this] { m_Play.Stack.OnClick({265, 5}, ""); },
         "Error: Scene not found: 'cellar'.\n", "message: Scene not found: 'cellar'."},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps one fault's messages out of the next one's count.
        kt::core::testing::CLogCapture log;
        ::testing::internal::CaptureStderr();
        c.meet();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const size_t at = errors.find(c.line);
        EXPECT_NE(at, std::string::npos) << c.fault << ": " << errors;
        // Searches again just past the first match to catch a repeat. If there was no match, at +
        // 1 wraps to 0 and the search simply fails again.
        EXPECT_EQ(errors.find(c.line, at + 1), std::string::npos) << c.fault << " said twice: " << errors;
        EXPECT_EQ(log.Count(c.logged), 1u) << c.fault << ": " << log.Contents();
    }
}

TEST_F(CursorControllerTest, SuffixTable)
{
    // The text after the last separator decides, so "a_b_rd" gives 12, while a name without one is
    // looked up whole, so "l" gives 5. An empty suffix or a trailing blank gives -1, meaning no
    // direction.
    const struct {
        const char* name;
        int32_t id;
    } cases[] = {
        {"a_l", 5}, {"a_r", 6}, {"a_u", 7},     {"a_d", 8},  {"a_lu", 9}, {"a_ld", 10}, {"a_ru", 11},
        {"a_rd", 12}, {"a_hog", 13}, {"l", 5},  {"a_", -1},  {"a_b_rd", 12}, {"a_rd ", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCursorController::DirectionCursor(c.name), c.id) << c.name;
}

TEST_F(CursorControllerTest, GameCursorsAreAddedOncePerProcess)
{
    // The fixture's own controller has already been constructed, so the cursors are present and a
    // second controller must leave the table's size alone.
    EXPECT_TRUE(CCursorController::AreGameCursorsAdded());
    const int count = CCursorManager::Instance().GetTable().GetCount();
    CCursorController another;
    EXPECT_EQ(CCursorManager::Instance().GetTable().GetCount(), count);
    const kt::gui::CCursorRecord* gear = CCursorManager::Instance().Find(CCursorController::CursorItemFits);
    // Stops the test here on a missing record, before the lines below read through the pointer.
    ASSERT_NE(gear, nullptr);
    EXPECT_STREQ(gear->ImageName.GetText(), "gui_cursors_pointer_gear");
    EXPECT_STREQ(gear->OverlayName.GetText(), "gui_cursors_icon_gear_anim");
    EXPECT_STREQ(CCursorManager::Instance().Find(13)->ImageName.GetText(), "gui_cursors_magnifier");
    m_Controller.ShowBusy();
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::CursorHourglass);
}

} // namespace
} // namespace game
