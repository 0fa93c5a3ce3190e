#include "tests/game/hud/HudTestSupport.h"

#include "game/commands/RegisterCommands.h"
#include "qe/objects/GroupObject.h"

namespace game {
namespace {

// The game's item and dialogue commands run by an auto action block of the level, one a
// frame, on the stand-in play screen.
class ItemCommandsTest : public test::HudFixture {
protected:
    std::string Scripts() const override
    {
        return "<auto_action_block guid='bRun' id='run'><commands><sequence>"
               "<take object='s/g0'/>"
               "<take_composite object='part'/><take_composite object='s/part'/>"
               "<say text='26'/>"
               "<take_to_cursor><p v=''/><p v='img'/></take_to_cursor>"
               "<remove object='img'/>"
               "<remove object='g5'/>"
               "<take object='nothing'/>"
               "<show_take_object_popup object='reward'/>"
               "<say_bubble><p v='26'/><p v='400'/><p v='300'/></say_bubble>"
               "<show_take_object_popup><p v='false'/><p v='reward'/></show_take_object_popup>"
               "</sequence></commands></auto_action_block>";
    }
    void SetUp() override
    {
        test::HudFixture::SetUp();
        RegisterCommands();
    }
    void RunScripts(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Time.Step(16);
            Level().UpdateScripts();
        }
    }
};

TEST_F(ItemCommandsTest, TakeRemoveCursorPopupAndSay)
{
    RunScripts(30);
    CInventory& inventory = m_Hud->GetInventory();
    // "take": in the strip (flying in) and gone from the scene.
    EXPECT_EQ(inventory.GetItem(0), Group(0));
    EXPECT_TRUE(Group(0)->HasStateFlags(qe::CSceneObject::StateHidden));
    // "take_composite" twice, with and without the scene: one cell of two parts, the
    // group still in its scene.
    EXPECT_EQ(inventory.GetItem(1), Object("part"));
    EXPECT_EQ(inventory.GetCell(1).CompositeCount, 2);
    EXPECT_FALSE(Object("part")->HasStateFlags(qe::CSceneObject::StateHidden));
    // "take_to_cursor" then "remove": the pointer forgets it, and it stays hidden.
    EXPECT_TRUE(m_Hud->GetCursorItem().IsEmpty());
    EXPECT_TRUE(Object("img")->HasStateFlags(qe::CSceneObject::StateHidden));
    EXPECT_TRUE(Log.Contains("Remove command failed. Object 'g5' is not in inventory or cursor."));
    EXPECT_TRUE(Log.Contains("Object not found 'nothing'."));
    EXPECT_TRUE(Log.Contains("Command must include 2 param."));
    // The popup presents the reward, already in the strip.
    EXPECT_EQ(m_Hud->GetTakeItemPopup().GetObject(), Object("reward"));
    EXPECT_EQ(inventory.GetItem(2), Object("reward"));
    // The last line said is the bubble's.
    EXPECT_TRUE(m_Hud->GetReplicaWindow().IsShown());
    EXPECT_TRUE(m_Hud->GetReplicaWindow().IsBubble());
    EXPECT_EQ(std::u16string(m_Hud->GetReplicaWindow().GetText().GetText()), u"Menu");
}

} // namespace
} // namespace game
