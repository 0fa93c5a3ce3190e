/*
 * Runs a whole application in a folder of its own, with a fake shell and a clock that the tests
 * move by hand. SetUp writes the GUI files before the application starts and creates the profile
 * manager after it; TearDown shuts the desktop down while both still exist. Clicks enter through
 * the desktop as mouse events, so they take the same path as real input.
 */
#include "tests/game/frontend/FrontendTestSupport.h"

#include "game/frontend/Branch.h"
#include "gui/tree/BaseWidget.h"

namespace game::testing {

using namespace kt;

void FrontendTest::SetUp()
{
    Folder = std::make_unique<core::test::CAppFolder>(core::test::kGameXml);
    kt::test::WriteDiskFile(Folder->Path() + "/properties/strings.xml", kFrontendStrings);
    kt::test::WriteDiskFile(Folder->Path() + "/properties/gui.xml", kFrontendGui);
    kt::test::WriteDiskFile(Folder->Path() + "/properties/guitemplates.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GUITemplates/>\n");
    App = std::make_unique<core::test::CTestApplication>();
    auto shell = std::make_unique<core::test::CFakeShell>();
    // The application takes ownership in the next line, so this plain pointer is valid only until
    // TearDown resets App.
    Shell = shell.get();
    App->SetSystemIntegration(std::move(shell));
    App->GetRenderer().SetSourceSize(1024, 768);
    ASSERT_TRUE(App->Init());
    App->SetScreenMode(false, true, 1024, 768);
    // Drops the mode call made just above, so tests count only their own.
    Shell->ModeCalls.clear();
    App->GetSettings().LoadXml("properties/guitemplates.xml");
    App->GetSettings().LoadXml("properties/gui.xml");
    CProfileManager::Create(SavesFolder());
    // The lambda holds this fixture, which is why TearDown must take it out of the shared time
    // system.
    core::CTimeSystem::Instance().SetClockSource([this] { return Now; });
    core::CTimeSystem::Instance().Update();
    SetSplashPending(false);
}

void FrontendTest::TearDown()
{
    SetSplashPending(false);
    App->GetDesktop().Shutdown();
    core::CTimeSystem::Instance().SetClockSource(nullptr);
    CProfileManager::Destroy();
    App.reset();
    Folder.reset();
}

std::string FrontendTest::SavesFolder() const
{
    return Folder->Path() + "/saves";
}

void FrontendTest::Step(int ms)
{
    // The order matters: the time system has to read the new time before the desktop updates by
    // it.
    Now += ms;
    core::CTimeSystem::Instance().Update();
    App->GetDesktop().Update();
}

void FrontendTest::ClickAt(const core::CPoint& point)
{
    gui::CDesktop& desktop = App->GetDesktop();
    desktop.OnMouseDown(point, 0, 0, 0);
    desktop.OnMouseUp(point, 0, 0, 0);
}

void FrontendTest::Click(const gui::CBaseWidget& widget)
{
    const core::CVector2 at = widget.GetGlobalPosition(true);
    // Two pixels in from the corner, to land inside the widget: one at 312,234 is clicked at
    // 314,236.
    ClickAt(core::CPoint(static_cast<int>(at.X) + 2, static_cast<int>(at.Y) + 2));
}

void FrontendTest::SetRoot(const gui::CBaseWindowPtr& window)
{
    App->SetRootWindow(window);
    App->GetDesktop().Update();
}

gui::CBaseWindowPtr FrontendTest::Top() const
{
    return App->GetTopWindow();
}

CProfile* FrontendTest::AddPlayer(const char16_t* name)
{
    CProfile profile;
    profile.Name.Assign(name);
    CProfile* added = Profiles().AddProfile(profile);
    // Only the first player becomes current; later ones leave the choice alone.
    if (!Profiles().GetCurrent())
        Profiles().SetCurrent(added);
    return added;
}

} // namespace game::testing
