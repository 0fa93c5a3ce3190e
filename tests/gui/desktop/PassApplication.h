#pragma once
#include "app/StandaloneApplicationWindows.h"
#include "tests/app/AppTestSupport.h"

#include <memory>
#include <string>

namespace kt::gui {

// Runs a number of frame steps per Run.
class CPassApplication : public core::test::CTestApplication {
public:
    void OnUpdate() override
    {
        CTestApplication::OnUpdate();
        if (++m_Passes >= Passes) {
            m_Passes = 0;
            GetSystemIntegration()->StopLoop();
        }
    }

    // Windows of tests running beside this one on the same display can take the focus;
    // an inactive application runs no frame step and the loop would never end, so the
    // focus is given back as a click on the window would.
    void OnActivate(bool active) override
    {
        CTestApplication::OnActivate(active);
        if (!active)
            GetSystemIntegration()->PostWindowMessage(platform::WM_ACTIVATEAPP, 1, 0);
    }

    int Passes = 1;

private:
    int m_Passes = 0;
};

// The application on the real window shell, with the game's 1024 x 768 screen in its
// renderer, before its first screen mode; the device is the null one unless a test draws
// for real.
struct SRealShellApplication {
    void Start(const std::string& product, bool keepAspect,
               platform::gpu::EBackend backend = platform::gpu::EBackend::Null)
    {
        Folder = std::make_unique<core::test::CAppFolder>(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings product=\"" + product + "\"/>\n");
        graphics::CDirect3DDevice::Instance().SetBackend(backend);
        App = std::make_unique<CPassApplication>();
        auto shell = std::make_unique<core::CStandaloneApplicationWindows>(false);
        Shell = shell.get();
        App->SetSystemIntegration(std::move(shell));
        App->GetRenderer().SetKeepAspect(keepAspect);
        App->GetRenderer().SetSourceSize(1024, 768);
        ASSERT_TRUE(App->Init());
    }
    // The application runs that many frame steps.
    void RunFrames(int passes)
    {
        App->Passes = passes;
        App->Run();
    }
    ~SRealShellApplication()
    {
        App.reset();
        Folder.reset();
    }

    std::unique_ptr<core::test::CAppFolder> Folder;
    std::unique_ptr<CPassApplication> App;
    core::CStandaloneApplicationWindows* Shell = nullptr;
};

} // namespace kt::gui
