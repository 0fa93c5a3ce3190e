// The desktop: root switching, message translation into logical coordinates, capture,
// the wheel, the key map and the input gates.
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "gui/desktop/DesktopShell.h"
#include "gui/input/InputPlayer.h"
#include "gui/input/KeyMap.h"
#include "platform/shell/WindowMessages.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace kt::gui {
namespace {

using namespace platform;
using testing::CJournalWindow;
using testing::CJournalWindowPtr;
using testing::Journal;
using Lines = std::vector<std::string>;

// The window system as the desktop sees it, recording what it is asked to do.
class CFakeDesktopShell : public IDesktopShell {
public:
    bool Fullscreen = false;
    core::CPoint WindowOrigin{300, 200};
    std::set<uint16_t> HeldKeys;
    std::vector<std::string> Calls;

    bool IsFullscreen() override { return Fullscreen; }
    void SetCapture() override { Calls.push_back("capture"); }
    void ReleaseCapture() override { Calls.push_back("release"); }
    void SetCursorPos(const core::CPoint& p) override
    {
        Calls.push_back("cursor " + std::to_string(p.X) + "," + std::to_string(p.Y));
    }
    void ScreenToClient(core::CPoint& point) override { point -= WindowOrigin; }
    bool IsKeyHeld(uint16_t key) override { return HeldKeys.count(key) != 0; }
    uint32_t GetMessageTime() override { return 1234; }
};

// A 1024 x 576 client area showing the 1024 x 768 screen between bars left and right.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        m_Desktop.SetShell(&m_Shell);
        m_Desktop.SetViewport(core::CRectF(128, 0, 768, 576), core::CVector2(0.75f, 0.75f));
        m_Root->SetSize(1024, 768);
        m_Desktop.SetRootWindow(m_Root);
        m_Desktop.Update();
        Journal().clear();
    }
    void TearDown() override
    {
        CCursorManager::Instance().SetInputBlocked(false);
        CInputPlayer::Instance().Stop();
    }

    void Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        m_Desktop.OnWindowMessage(message, wParam, lParam);
    }
    void Click(uint32_t message, int x, int y, uintptr_t keys = 0) { Send(message, keys, MakeLParam(x, y)); }

    CFakeDesktopShell m_Shell;
    CDesktop m_Desktop;
    CJournalWindowPtr m_Root{new CJournalWindow("root")};
};

TEST_F(DesktopTest, ClientPointsBecomeRootPointsThroughTheLetterBox)
{
    const struct {
        core::CRectF viewport;
        core::CVector2 scale;
        core::CVector2 rootPosition;
        core::CPoint client;
        core::CPoint game;
    } cases[] = {
        {{128, 0, 768, 576}, {0.75f, 0.75f}, {0, 0}, {512, 288}, {512, 384}},
        {{128, 0, 768, 576}, {0.75f, 0.75f}, {0, 0}, {128, 0}, {0, 0}},
        {{128, 0, 768, 576}, {0.75f, 0.75f}, {0, 0}, {100, 10}, {-37, 13}}, // in the bar, toward zero
        {{0, 0, 1024, 768}, {1, 1}, {0, 0}, {300, 200}, {300, 200}},
        {{128.9f, 0, 1024, 768}, {1, 1}, {0, 0}, {300, 200}, {172, 200}}, // origin truncated
        {{0, 96, 1280, 960}, {1.25f, 1.25f}, {0, 0}, {640, 576}, {512, 384}},
        {{0, 0, 1024, 768}, {1, 1}, {24, 10}, {300, 200}, {276, 190}}, // the root's own position
        {{0, 0, 0, 0}, {0, 0}, {0, 0}, {300, 200}, {300, 200}},            // no area yet
    };
    for (const auto& c : cases) {
        m_Desktop.SetViewport(c.viewport, c.scale);
        m_Root->SetPosition(c.rootPosition.X, c.rootPosition.Y);
        EXPECT_EQ(m_Desktop.ScreenToGame(c.client), c.game) << c.client.X << "," << c.client.Y;
    }
    m_Desktop.SetViewport(core::CRectF(128, 0, 768, 576), core::CVector2(0.75f, 0.75f));
    m_Root->SetPosition(0, 0);
    EXPECT_EQ(m_Desktop.GameToScreen({512, 384}), core::CPoint(512, 288));

    CDesktop empty;
    EXPECT_EQ(empty.ScreenToGame({7, 9}), core::CPoint(7, 9));
}

TEST_F(DesktopTest, ButtonMessagesReachTheRootInBothPasses)
{
    m_Shell.HeldKeys = {VK_MENU};
    Click(WM_LBUTTONDOWN, 512, 288, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(Journal(), (Lines{"root down p0 512,384 b0 m7", "root down p1 512,384 b0 m7"}));
    m_Shell.HeldKeys.clear();

    const struct {
        uint32_t message;
        Lines heard;
    } cases[] = {
        {WM_LBUTTONUP, {"root up p0 512,384 b0", "root up p1 512,384 b0"}},
        {WM_LBUTTONDBLCLK, {"root double p0 512,384", "root double p1 512,384"}},
        {WM_RBUTTONDOWN, {"root down p0 512,384 b1 m0", "root down p1 512,384 b1 m0"}},
        {WM_RBUTTONDBLCLK, {"root down p0 512,384 b1 m0", "root down p1 512,384 b1 m0"}}, // a second press
        {WM_RBUTTONUP, {"root up p0 512,384 b1", "root up p1 512,384 b1"}},
        {WM_MBUTTONDOWN, {"root down p0 512,384 b2 m0", "root down p1 512,384 b2 m0"}},
        {WM_MBUTTONDBLCLK, {}},
        {WM_MBUTTONUP, {"root up p0 512,384 b2", "root up p1 512,384 b2"}},
    };
    for (const auto& c : cases) {
        Journal().clear();
        Click(c.message, 512, 288);
        EXPECT_EQ(Journal(), c.heard) << std::hex << c.message;
    }
}

TEST_F(DesktopTest, CaptureFollowsTheHeldButtons)
{
    const struct {
        const char* label;
        std::vector<uint32_t> messages;
        int count;
        Lines calls;
    } cases[] = {
        {"press", {WM_LBUTTONDOWN}, 1, {"capture"}},
        {"double click as Windows sends it",
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
         0,
         {"capture", "release", "capture", "release"}},
        {"two buttons", {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONUP}, 1, {"capture"}},
        // A release whose press went elsewhere must not spoil the next drag.
        {"stray release, then a press", {WM_LBUTTONUP, WM_LBUTTONUP, WM_LBUTTONDOWN}, 1,
         {"release", "release", "capture"}},
    };
    for (const auto& c : cases) {
        m_Desktop.ReleaseMouseCapture();
        m_Shell.Calls.clear();
        for (uint32_t message : c.messages)
            Click(message, 512, 288);
        EXPECT_EQ(m_Desktop.GetCaptureCount(), c.count) << c.label;
        EXPECT_EQ(m_Shell.Calls, c.calls) << c.label;
    }
    m_Desktop.ReleaseMouseCapture();
    EXPECT_EQ(m_Desktop.GetCaptureCount(), 0);
}

TEST_F(DesktopTest, WheelTurnsCarryTheirRemainder)
{
    const struct {
        const char* label;
        std::vector<int> deltas;
        std::vector<int> notches;
    } cases[] = {
        {"one notch up", {120}, {1}},
        {"one notch down", {-120}, {-1}},
        {"two at once", {240}, {2}},
        {"smooth wheel", {60, 60, 60, 60}, {0, 1, 0, 1}},
        {"touchpad", {40, 40, 50, 30}, {0, 0, 1, 0}},
        {"smooth down", {-90, -90}, {0, -1}},
        {"reversal starts afresh", {90, -60, -60}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        CDesktop desktop; // a fresh remainder
        desktop.SetShell(&m_Shell);
        desktop.SetViewport(core::CRectF(128, 0, 768, 576), core::CVector2(0.75f, 0.75f));
        desktop.SetRootWindow(m_Root);
        desktop.Update();
        Journal().clear();
        Lines expected;
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            // The point comes in screen coordinates: the client area starts at (300, 200).
            desktop.OnWindowMessage(WM_MOUSEWHEEL, MakeWParam(0, c.deltas[i]), MakeLParam(812, 488));
            for (const char* pass : {"p0", "p1"})
                expected.push_back(std::string("root wheel ") + pass + " 512,384 d" + std::to_string(c.notches[i]));
        }
        EXPECT_EQ(Journal(), expected) << c.label;
    }
}

TEST_F(DesktopTest, MovesAreKeptOnTheGameArea)
{
    // In a window the pointer may leave the game area: its point is clamped and delivered.
    Click(WM_MOUSEMOVE, 100, 300);
    EXPECT_EQ(Journal(), (Lines{"root move p0 0,400", "root move p1 0,400"}));
    EXPECT_EQ(CCursorManager::Instance().GetMousePosition(), core::CPoint(0, 400));
    EXPECT_TRUE(m_Shell.Calls.empty());

    // In full screen it is put back on the area, and only the move that brings is handled.
    m_Shell.Fullscreen = true;
    Journal().clear();
    Click(WM_MOUSEMOVE, 100, 300);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(m_Shell.Calls, Lines{"cursor 128,300"});
    Click(WM_MOUSEMOVE, 896, 576); // the far edges count as inside
    EXPECT_EQ(Journal(), (Lines{"root move p0 1024,768", "root move p1 1024,768"}));
    EXPECT_EQ(CCursorManager::Instance().GetMousePosition(), core::CPoint(1024, 768));
}

// A press in a bar beside the picture is nobody's (the system pointer shows there, far from
// the picture's edge where the game would take it); a release there still ends the press
// made on the picture, and the picture's far edges count as on it.
TEST_F(DesktopTest, PressesInTheBarsBesideThePictureAreNobodys)
{
    const struct {
        uint32_t message;
        int x, y;
        Lines heard;
    } cases[] = {
        {WM_LBUTTONDOWN, 100, 300, {}},
        {WM_LBUTTONDBLCLK, 100, 300, {}},
        {WM_RBUTTONDOWN, 1000, 300, {}},
        {WM_RBUTTONDBLCLK, 1000, 300, {}},
        {WM_MBUTTONDOWN, 100, 300, {}},
        {WM_LBUTTONDOWN, 896, 576, {"root down p0 1024,768 b0 m0", "root down p1 1024,768 b0 m0"}},
        {WM_LBUTTONUP, 1000, 300, {"root up p0 1162,400 b0", "root up p1 1162,400 b0"}},
    };
    for (const auto& c : cases) {
        Journal().clear();
        Click(c.message, c.x, c.y);
        EXPECT_EQ(Journal(), c.heard) << std::hex << c.message << std::dec << " at " << c.x << "," << c.y;
    }
    EXPECT_EQ(m_Shell.Calls, (Lines{"capture", "release"}));
}

// A new mapping under a pointer that stays (a window manager carrying a switch out late):
// the pointer's logical place follows at once and agrees with where a click there goes;
// the shape the last move chose stays, as no move was made. Recorded input owns the
// pointer while it plays.
TEST_F(DesktopTest, ANewMappingMovesThePointersLogicalPlaceWithIt)
{
    struct Case {
        const char* Name;
        core::CRectF Viewport;
        core::CVector2 Scale;
        core::CPoint Logical;
    };
    const Case cases[] = {
        {"stretched", core::CRectF(0, 0, 1280, 1024), core::CVector2(1.25f, 1024.0f / 768.0f), core::CPoint(600, 375)},
        {"aspect kept", core::CRectF(0, 32, 1280, 960), core::CVector2(1.25f, 1.25f), core::CPoint(600, 374)},
    };
    CCursorManager& cursor = CCursorManager::Instance();
    for (const Case& c : cases) {
        m_Desktop.SetViewport(core::CRectF(0, 0, 1024, 768), core::CVector2(1, 1));
        Click(WM_MOUSEMOVE, 750, 500);
        ASSERT_EQ(cursor.GetMousePosition(), core::CPoint(750, 500)) << c.Name;
        cursor.SetCursor(CCursorManager::CursorHand);
        m_Desktop.SetViewport(c.Viewport, c.Scale);
        EXPECT_EQ(cursor.GetMousePosition(), c.Logical) << c.Name;
        EXPECT_EQ(cursor.GetCursor(), CCursorManager::CursorHand) << c.Name;
        Journal().clear();
        Click(WM_LBUTTONDOWN, 750, 500);
        Click(WM_LBUTTONUP, 750, 500);
        EXPECT_EQ(Journal().front(),
                  "root down p0 " + std::to_string(c.Logical.X) + "," + std::to_string(c.Logical.Y) + " b0 m0")
            << c.Name;
    }

    m_Desktop.SetViewport(core::CRectF(0, 0, 1024, 768), core::CVector2(1, 1));
    Click(WM_MOUSEMOVE, 750, 500);
    CInputPlayer::Instance().Start();
    m_Desktop.SetViewport(cases[0].Viewport, cases[0].Scale);
    EXPECT_EQ(cursor.GetMousePosition(), core::CPoint(750, 500));
}

TEST_F(DesktopTest, KeyMapGivesTheNamedKeyCodes)
{
    const struct {
        int virtualKey;
        int code;
    } cases[] = {
        {'A', 65},   {'Z', 90},    {'0', 48},    {'9', 57},    {VK_LEFT, 10000}, {VK_RIGHT, 10001},
        {VK_UP, 10002}, {VK_DOWN, 10003}, {VK_HOME, 10004}, {VK_END, 10005}, {VK_PRIOR, 10006},
        {VK_NEXT, 10007}, {VK_INSERT, 10008}, {VK_DELETE, 10009}, {VK_SPACE, 10010}, {VK_BACK, 10011},
        {VK_RETURN, 10012}, {VK_TAB, 10013}, {VK_ESCAPE, 10014}, {VK_F1, 10015}, {VK_F1 + 4, 10019},
        {VK_F12, 10026}, {VK_OEM_2, 10027}, {VK_OEM_MINUS, 10029}, {VK_OEM_PLUS, 10030},
        {VK_NUMPAD0 + 5, 0}, {VK_SHIFT, 0}, {'a', 0}, {0x7C, 0} /* F13 */, {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapVirtualKey(c.virtualKey), c.code) << c.virtualKey;
}

TEST_F(DesktopTest, KeyMessagesGoToTheRootOnceWithTheHeldModifiers)
{
    m_Shell.HeldKeys = {VK_SHIFT, VK_MENU};
    Send(WM_KEYDOWN, VK_F1 + 4, 0);
    Send(WM_SYSKEYDOWN, VK_OEM_PLUS, 0);
    Send(WM_CHAR, 0x10000 | 'x', 0); // only the low 16 bits are the character
    Send(WM_DEADCHAR, 'x', 0);
    m_Shell.HeldKeys = {VK_CONTROL, VK_LWIN};
    Send(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Journal(), (Lines{"root keydown 10019 m5 p0", "root keydown 10030 m5 p0", "root char 120",
                                "root keydown 10012 m10 p0"}));
}

TEST_F(DesktopTest, RootChangesOnlyAtTheNextUpdate)
{
    CJournalWindowPtr first(new CJournalWindow("first"));
    CJournalWindowPtr second(new CJournalWindow("second"));
    m_Desktop.SetRootWindow(first);
    m_Desktop.SetRootWindow(second);
    EXPECT_EQ(m_Desktop.GetRootWindow(), m_Root);
    m_Desktop.Update();
    EXPECT_EQ(m_Desktop.GetRootWindow(), second);
    EXPECT_EQ(first->Shows, 0);
    EXPECT_EQ(second->Shows, 1);
    EXPECT_EQ(m_Root->Hides, 1);

    // A root that closes itself leaves the desktop empty until the next one.
    second->AddFlags(WidgetClosed);
    m_Desktop.Update();
    EXPECT_EQ(m_Desktop.GetRootWindow(), nullptr);
    Click(WM_LBUTTONDOWN, 512, 288);
    Send(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(Journal().empty());

    m_Desktop.SetRootWindow(first);
    m_Desktop.Shutdown();
    m_Desktop.Update();
    EXPECT_EQ(m_Desktop.GetRootWindow(), nullptr);
}

TEST_F(DesktopTest, DisabledRootHearsNothing)
{
    m_Root->AddFlags(WidgetDisabled);
    Click(WM_LBUTTONDOWN, 512, 288);
    Send(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(DesktopTest, BlockedInputDropsThePointerButNotTheKeys)
{
    CCursorManager::Instance().SetInputBlocked(true);
    Click(WM_LBUTTONDOWN, 512, 288);
    Click(WM_MOUSEMOVE, 512, 288);
    Send(WM_MOUSEWHEEL, MakeWParam(0, 120), MakeLParam(812, 488));
    m_Desktop.OnMouseDown({1, 1}, 0, 0, 0); // the input player's way in is gated too
    Send(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(Journal(), Lines{"root keydown 65 m0 p0"});
    EXPECT_EQ(m_Desktop.GetCaptureCount(), 0);
    CCursorManager::Instance().SetInputBlocked(false);

    // While recorded input plays, the real input is ignored, keys included.
    Journal().clear();
    CInputPlayer::Instance().Start();
    Click(WM_LBUTTONDOWN, 512, 288);
    Send(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(Journal().empty());
    m_Desktop.OnKeyDown('B', 0, 0);
    EXPECT_EQ(Journal(), Lines{"root keydown 66 m0 p0"});
}

} // namespace
} // namespace kt::gui
