#include "tests/game/hud/HudTestSupport.h"
#include "tests/qe/ScriptTestSupport.h"

namespace game {
namespace {

using qe::test::DoorBlock;
using qe::test::Rect;
using qe::test::SceneElement;

// hall (start) with a door to the study at (900, 300) and one to the close-up drawer.
class NavigationArrowsTest : public test::HudFixture {
protected:
    std::string LevelXml() const override
    {
        return qe::test::QuestXml(
            SceneElement("hall", "H", 1) + SceneElement("study", "S", 0) + SceneElement("drawer", "D", 2),
            "<scene_content guid='H'><objects>" + Rect("door_r", 900, 300, 40, 40) + Rect("peek", 500, 500, 20, 20) +
                "</objects><scripts>" + DoorBlock("door_r", "study") + DoorBlock("peek", "drawer") +
                "</scripts></scene_content>");
    }
    void SetUp() override
    {
        test::HudFixture::SetUp();
        Level().UpdateScripts(); // the blocks become available
    }
    // Loads the level's arrows from a file of the test's own.
    void LoadArrows(const std::string& xml)
    {
        const std::filesystem::path old = std::filesystem::current_path();
        if (!xml.empty())
            kt::test::WriteDiskFile(m_Data / "properties/navigation_arrows.xml", xml);
        std::filesystem::current_path(m_Data.Path());
        Arrows().Load(Level());
        std::filesystem::current_path(old);
    }
    CNavigationArrows& Arrows() { return m_Hud->GetNavigationArrows(); }
    qe::CScene* Scene(const char* name) { return Level().FindScene(name); }
    // The pointer moved to the point of the hall.
    void PointAt(int x, int y)
    {
        Scene("hall")->UpdateCursorTarget({x, y}, "");
        Arrows().OnMouseMove({x, y}, CHud::ModeScene);
    }
    std::vector<int> Opacities()
    {
        std::vector<int> values;
        for (const auto& arrow : Arrows().GetCurrentRecord()->Arrows)
            values.push_back(arrow.Opacity);
        return values;
    }
    void Frames(int count, int32_t mode = CHud::ModeScene)
    {
        for (int i = 0; i < count; ++i) {
            Time.Step(16);
            Arrows().Update(mode);
        }
    }

    kt::test::CTempFolder m_Data{"kt_arrows"};
};

const char* const kArrowsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arrows><level id=\"other\"/><level id=\"L\">"
    "<scene id=\"hall\"><arrow crossscene_id=\"drawer\" pos=\"500 450\" angle=\"450\"/>"
    "<arrow crossscene_id=\"study\" pos=\"920 250\" angle=\"90\"/><arrow crossscene_id=\"nowhere\" pos=\"1\"/></scene>"
    "<scene id=\"study\"/><scene id=\"ghost\"><arrow crossscene_id=\"hall\" pos=\"0 0\" angle=\"0\"/></scene>"
    "</level></arrows>";

TEST_F(NavigationArrowsTest, AnglesAreQuantisedToAByte)
{
    const struct {
        int degrees;
        int byte;
    } cases[] = {{90, 63}, {0, 0}, {359, 255}, {450, 63}, {180, 127}, {360, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CNavigationArrows::QuantiseAngle(c.degrees), c.byte) << c.degrees;
}

TEST_F(NavigationArrowsTest, TheLevelsTableFromTheFile)
{
    LoadArrows(kArrowsXml);
    const auto& records = Arrows().GetRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Scene, Scene("hall"));
    ASSERT_EQ(records[0].Arrows.size(), 3u);
    EXPECT_EQ(records[0].Arrows[1].Target, Scene("study"));
    EXPECT_FLOAT_EQ(records[0].Arrows[1].Position.X, 920.0f);
    EXPECT_FLOAT_EQ(records[0].Arrows[1].Position.Y, 250.0f);
    EXPECT_EQ(records[0].Arrows[1].Angle, 63);
    EXPECT_EQ(records[0].Arrows[2].Target, nullptr);
    EXPECT_FLOAT_EQ(records[0].Arrows[2].Position.X, 1.0f);
    EXPECT_FLOAT_EQ(records[0].Arrows[2].Position.Y, 0.0f);
    EXPECT_TRUE(records[1].Arrows.empty());
    EXPECT_EQ(records[2].Scene, nullptr);
    EXPECT_TRUE(Log.Contains("Navigation arrows: can't find scene 'nowhere' in level 'L'."));
    EXPECT_TRUE(Log.Contains("Navigation arrows: can't find scene 'ghost' in level 'L'."));

    // A level the file lacks, and no file: no arrows, told with the file's own spelling.
    LoadArrows("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arrows><level id=\"other\"/></arrows>");
    EXPECT_TRUE(Arrows().GetRecords().empty());
    EXPECT_TRUE(Log.Contains("Naviagtion arrows: can't find level 'L' in properties/navigation_arrows.xml"));
    std::filesystem::remove(m_Data / "properties/navigation_arrows.xml");
    LoadArrows("");
    EXPECT_TRUE(Arrows().GetRecords().empty());
    EXPECT_TRUE(Log.Contains("Can't load 'properties/navigation_arrows.xml'"));
}

// An angle or a position written as text is named with the file and the arrow's line;
// the arrow keeps what an absent angle and the numbers read give: 0, and (900, 0).
TEST_F(NavigationArrowsTest, AnAngleOrPositionThatCannotBeReadNamesItsLine)
{
    LoadArrows("<?xml version=\"1.0\"?>\n<arrows><level id=\"L\"><scene id=\"hall\">\n"
               "<arrow crossscene_id=\"study\" pos=\"920 250\" angle=\"left\"/>\n"
               "<arrow crossscene_id=\"study\" pos=\"900\" angle=\"90\"/></scene></level></arrows>");
    const auto& arrows = Arrows().GetRecords().at(0).Arrows;
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].Angle, 0);
    EXPECT_FLOAT_EQ(arrows[1].Position.X, 900.0f);
    EXPECT_FLOAT_EQ(arrows[1].Position.Y, 0.0f);
    EXPECT_TRUE(Log.Contains("[core][3]: properties/navigation_arrows.xml:3: value \"left\" of attribute angle in "
                             "<arrow> is not a valid int; the attribute is ignored"))
        << Log.Text();
    EXPECT_TRUE(Log.Contains("[core][3]: properties/navigation_arrows.xml:4: value \"900\" of attribute pos in "
                             "<arrow> is not two numbers \"x y\"; (900, 0) is used"))
        << Log.Text();
}

TEST_F(NavigationArrowsTest, TheArrowOfTheDoorUnderThePointerFadesInAndOut)
{
    LoadArrows(kArrowsXml);
    Arrows().OnSceneChanged(Scene("hall"));
    ASSERT_NE(Arrows().GetCurrentRecord(), nullptr);
    // Over the door to the study: that arrow gains trunc(16 x 0.85) = 13 a frame.
    PointAt(910, 310);
    EXPECT_EQ(Arrows().GetHighlighted(), 1);
    Frames(1);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 13, 0}));
    Frames(18);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 247, 0}));
    Frames(1);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 255, 0}));
    // Not in the hidden-object mode.
    PointAt(100, 100);
    Frames(3, CHud::ModeHiddenObject);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 255, 0}));
    // Off the door it fades out at the same rate; a close-up door lights no arrow.
    PointAt(505, 505);
    EXPECT_EQ(Arrows().GetHighlighted(), -1);
    Frames(2);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 229, 0}));
    // A scene change puts them out at once.
    PointAt(910, 310);
    Frames(1);
    Arrows().OnSceneChanged(Scene("study"));
    EXPECT_TRUE(Arrows().GetCurrentRecord()->Arrows.empty());
    Arrows().OnSceneChanged(Scene("hall"));
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Arrows().GetHighlighted(), -1);
}

} // namespace
} // namespace game
