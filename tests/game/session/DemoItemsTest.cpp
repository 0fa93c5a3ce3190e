#include "tests/game/session/DemoWindowFixture.h"

#include "game/hud/HintButton.h"
#include "game/hud/HudDrawing.h"
#include "game/profiles/ProfileManager.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The demo's levels, each begun as a new game.
class DemoItemsTest : public test::DemoWindowFixture {
protected:
    void TearDown() override
    {
        DemoWindowFixture::TearDown();
        CProfileManager::Destroy();
    }
    // Every object of the scene, groups' children too, with its path for the messages.
    static void Collect(qe::CSceneObject* object, const std::string& path,
                        std::vector<std::pair<std::string, qe::CSceneObject*>>& found)
    {
        const std::string here = path + "/" + object->GetName().GetText();
        found.emplace_back(here, object);
        if (auto* group = dynamic_cast<qe::CGroupObject*>(object)) {
            for (qe::CSceneObject* child : group->GetChildren())
                Collect(child, here, found);
        }
    }

    // The hint pressed where a player presses it.
    const CHintButton& PressTheHint()
    {
        const CHintButton& hint = m_Window->GetHud().GetHintButton();
        const kt::core::CRect button = hint.GetHitRect();
        Click(button.X + button.Width / 2, button.Y + button.Height / 2);
        return hint;
    }

    kt::test::CTempFolder m_Folder{"kt_demo_items"};
};

// What the inventory shows of an item is its group's "__inv" picture, and hovering its
// cell shows the item's label: every such group of the demo has a label the string table
// holds, never the placeholder a missing one shows.
TEST_F(DemoItemsTest, EveryItemTheInventoryCanHoldIsNamedWhenHovered)
{
    test::MakeCurrentPlayer(m_Folder.Path());
    std::vector<std::string> items;
    for (const char* level : {"level_01", "level_02"}) {
        NewWindow();
        ASSERT_TRUE(m_Window->InitLevel(level, nullptr)) << level;
        const qe::CLevel* loaded = m_Window->GetLevel();
        for (uint32_t i = 0; i < loaded->GetSceneCount(); ++i) {
            const qe::CScene* scene = loaded->GetScene(i);
            std::vector<std::pair<std::string, qe::CSceneObject*>> objects;
            for (qe::CSceneObject* object : scene->GetObjects())
                Collect(object, scene->GetName().GetText(), objects);
            for (const auto& [path, object] : objects) {
                auto* group = dynamic_cast<qe::CGroupObject*>(object);
                if (!group || !group->FindChild("__inv"))
                    continue;
                items.push_back(path);
                EXPECT_NE(std::u16string(GetLabelText(object->GetLabelId())), u"<empty_label>") << path;
            }
        }
    }
    EXPECT_EQ(items, (std::vector<std::string>{"desk_closeup/key", "workshop_a/spanner", "shelf/medal"}));
}

// The shelf's search, once done, is not opened again: its scene has no way back but the
// search's own, and a player let in again would find nothing to do and no door, nor
// would the hint. Back in the garden the shelf stays shut and the hint leads to the gate
// with the medal.
TEST_F(DemoItemsTest, TheSearchedShelfStaysShutAndTheHintLeadsToTheGate)
{
    test::MakeCurrentPlayer(m_Folder.Path());
    ASSERT_NO_FATAL_FAILURE(SearchTheShelf());
    ASSERT_EQ(Top(), "garden");
    qe::CSceneObject* medal = m_Window->GetLevel()->FindObjectByPath("shelf/medal");
    ASSERT_TRUE(m_Window->GetInventory().Contains(medal));

    Click(800, 175);
    Run(1000);
    EXPECT_EQ(Top(), "garden");
    const CHintButton& hint = PressTheHint();
    ASSERT_NE(hint.GetTargetGlowObject(), nullptr);
    EXPECT_STREQ(hint.GetTargetGlowObject()->GetName().GetText(), "gate");
    EXPECT_EQ(hint.GetInventoryGlowObject(), medal);
}

// A player who leaves the search while its last item still flies finds the search not
// done: the hint leads back to the shelf, where the item lands and the medal is handed
// over.
TEST_F(DemoItemsTest, ASearchLeftWithItsLastItemInFlightIsWhereTheHintLeads)
{
    test::MakeCurrentPlayer(m_Folder.Path());
    ASSERT_NO_FATAL_FAILURE(OpenTheShelf());
    FindShelfItems(3);
    // The coin, found and left at once.
    m_Window->OnMouseMove({820, 560}, 0, false);
    m_Window->OnMouseDown({820, 560}, 0, 0, false);
    m_Window->OnMouseUp({820, 560}, 0, 0, false);
    Run(48);
    Click(58, 734);
    Run(1000);
    ASSERT_EQ(Top(), "garden");
    const CHintButton& hint = PressTheHint();
    ASSERT_NE(hint.GetTargetGlowObject(), nullptr);
    EXPECT_STREQ(hint.GetTargetGlowObject()->GetName().GetText(), "shelf_hog");

    // There the item lands and the medal's card shows; its click ends the search.
    Click(800, 175);
    Run(1000);
    ASSERT_EQ(Top(), "shelf");
    qe::CSceneObject* medal = m_Window->GetLevel()->FindObjectByPath("shelf/medal");
    ASSERT_EQ(m_Window->GetHud().GetTakeItemPopup().GetObject(), medal);
    Click(512, 400);
    Run(1500);
    ASSERT_EQ(Top(), "garden");
    EXPECT_TRUE(m_Window->GetInventory().Contains(medal));
}

} // namespace
} // namespace game
