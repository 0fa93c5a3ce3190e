// The demo's own front-end windows as they are drawn: where their parts land on the screen.
#include "game/frontend/ChooseDifficultyWindow.h"
#include "game/profiles/ProfileManager.h"
#include "graphics/Direct3DDevice.h"
#include "gui/tree/WidgetFlags.h"
#include "gui/widgets/LabelWidget.h"
#include "platform/gpu/NullDevice.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/game/frontend/FrontendTestSupport.h"
#include "tests/game/hud/HudTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

using namespace kt;

// The demo's own windows, built from its GUI description and drawn with its fonts and
// pictures on the null device, for where their parts land on the screen.
class DemoDialogLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder holds what the application writes; the demo's data is read in place.
        m_Folder = std::make_unique<core::test::CAppFolder>("");
        test::EnterDemoData();
        App = std::make_unique<core::test::CTestApplication>();
        App->SetSystemIntegration(std::make_unique<core::test::CFakeShell>());
        App->GetRenderer().SetSourceSize(1024, 768);
        ASSERT_TRUE(App->Init());
        App->SetScreenMode(false, true, 1024, 768);
        ASSERT_TRUE(App->GetSettings().LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(App->GetSettings().LoadXml("properties/gui.xml"));
        CProfileManager::Create(m_Folder->Path() + "/saves");
        Root = new testing::CListeningWindow();
        App->SetRootWindow(Root);
        App->GetDesktop().Update();
    }
    void TearDown() override
    {
        Root.reset();
        App->GetDesktop().Shutdown();
        CProfileManager::Destroy();
        App.reset();
        m_Folder.reset();
    }

    struct SBox {
        float Left = 1e9f, Top = 1e9f, Right = -1e9f, Bottom = -1e9f;
        bool Empty() const { return Left > Right; }
        bool Meets(const SBox& other, float margin) const
        {
            return Left < other.Right + margin && other.Left < Right + margin && Top < other.Bottom + margin &&
                   other.Top < Bottom + margin;
        }
        std::string Text() const
        {
            return std::to_string(Left) + "," + std::to_string(Top) + " - " + std::to_string(Right) + "," +
                   std::to_string(Bottom);
        }
    };
    using SPoint = std::tuple<float, float>;

    // Every vertex the window draws in one frame, on the screen.
    std::vector<SPoint> Drawn(gui::CBaseWidget& window)
    {
        auto& device = *static_cast<platform::gpu::CNullDevice*>(graphics::CDirect3DDevice::Instance().GetDevice());
        device.SetRecording(true);
        device.ClearDraws();
        graphics::CRenderer& renderer = App->GetRenderer();
        EXPECT_TRUE(renderer.BeginFrame());
        window.RenderWidget(renderer);
        renderer.EndFrame();
        std::vector<SPoint> points;
        for (const auto& draw : device.GetDraws()) {
            for (const auto& vertex : draw.Vertices)
                points.emplace_back(vertex.X, vertex.Y);
        }
        device.SetRecording(false);
        std::sort(points.begin(), points.end());
        return points;
    }
    // Where the part is drawn: what the window's frame loses when the part is hidden.
    SBox DrawnBox(gui::CBaseWidget& window, const char* id)
    {
        gui::CBaseWidget* part = window.FindChild(id, false).get();
        EXPECT_NE(part, nullptr) << id;
        if (!part)
            return {};
        const std::vector<SPoint> with = Drawn(window);
        part->AddFlags(gui::WidgetHidden);
        const std::vector<SPoint> without = Drawn(window);
        part->ClearFlags(gui::WidgetHidden);
        std::vector<SPoint> own;
        std::set_difference(with.begin(), with.end(), without.begin(), without.end(), std::back_inserter(own));
        SBox box;
        for (const auto& [x, y] : own) {
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x);
            box.Bottom = std::max(box.Bottom, y);
        }
        return box;
    }

    std::unique_ptr<core::test::CAppFolder> m_Folder;
    std::unique_ptr<core::test::CTestApplication> App;
    boost::intrusive_ptr<testing::CListeningWindow> Root;
};

// The line that says a kept save goes on stands clear of the boxes above it and of the
// buttons below, every line of it.
TEST_F(DemoDialogLayoutTest, TheDifficultyWindowsSaveLineStandsClearOfItsNeighbours)
{
    CProfileManager& profiles = *CProfileManager::Instance();
    CProfile ann;
    ann.Name.Assign(u"Ann");
    CProfile* player = profiles.AddProfile(ann);
    ASSERT_NE(player, nullptr);
    profiles.SetCurrent(player);
    kt::test::WriteDiskFile(m_Folder->Path() + "/saves/" + player->Uid + ".save", "progress");
    const auto window = CChooseDifficultyWindow::Create();
    Root->ShowModal(window);
    ASSERT_FALSE(dynamic_cast<gui::CLabelWidget&>(*window->FindChild("save_goes_on", false)).GetText().empty());

    const SBox line = DrawnBox(*window, "save_goes_on");
    ASSERT_FALSE(line.Empty());
    // The text is drawn over more than one line at this width.
    EXPECT_GT(line.Bottom - line.Top, 24.0f) << line.Text();
    constexpr float kMargin = 6.0f;
    for (const char* id : {"normal", "hard", "ok", "cancel"}) {
        const SBox neighbour = DrawnBox(*window, id);
        ASSERT_FALSE(neighbour.Empty()) << id;
        EXPECT_FALSE(line.Meets(neighbour, kMargin)) << id << ": " << line.Text() << " and " << neighbour.Text();
    }
    // Inside the frame, whose border is 24 pixels wide.
    const core::CVector2 at = window->GetGlobalPosition(true);
    const core::CVector2& size = window->GetSize();
    EXPECT_GE(line.Top, at.Y + 24.0f);
    EXPECT_LE(line.Bottom, at.Y + size.Y - 24.0f);
    for (const char* id : {"ok", "cancel"})
        EXPECT_LE(DrawnBox(*window, id).Bottom, at.Y + size.Y - 16.0f) << id;
}

} // namespace
} // namespace game
