#pragma once
#include "tests/app/AppTestSupport.h"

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

} // namespace kt::gui
