/*
 * Drives a CApplication without a real window, so that tests can steer it and read back what it
 * did. CAppFolder prepares the disk, the environment and the null device; the fixture then builds
 * a CTestApplication and hands it a CFakeShell. A test sets the shell's public fields to choose
 * what the application sees, calls Dispatch or Run, and compares the recorded calls. The working
 * directory, the environment and the device singleton belong to the whole process, so the folder
 * must exist before the application and outlive it.
 */
#pragma once
#include "app/Application.h"
#include "app/MessageRecords.h"
#include "app/SystemIntegration.h"
#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/text/Utf.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "gui/desktop/SystemCursor.h"
#include "platform/fs/DiskPath.h"
#include "tests/platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kt::core::test {

// A window shell without a window: it records what the application asks of it, hands
// messages to the application the way the real one does, and runs a bounded loop.
class CFakeShell : public CSystemIntegration {
public:
    struct SModeCall {
        bool Fullscreen;
        bool Colour32;
        int Width;
        int Height;
    };

    bool Init() override
    {
        ++InitCount;
        return InitResult;
    }
    // The real loop's order, at most MaxPasses passes.
    void Run() override
    {
        // Both flags are read only at the top of a pass. A stop raised in the first pass is seen
        // after the increment, so Passes ends at 1; a quit requested before Run leaves it at 0.
        for (Passes = 0; Passes < MaxPasses; ++Passes) {
            if (LoopStop)
                break;
            if (QuitRequested)
                break;
            StepFrame();
            DrawFrame();
        }
        // Cleared so that a later Run can start again; QuitRequested stays set and would end that
        // run at once.
        LoopStop = false;
    }
    void RequestQuit() override { QuitRequested = true; }
    void Shutdown() override { ++ShutdownCount; }
    bool CheckSingleInstance() override { return SingleInstanceResult; }
    void StopLoop() override { LoopStop = true; }
    bool SetDisplayMode(bool fullscreen, bool colour32, int width, int height) override
    {
        // Recorded before the result is looked at, so refused calls are listed too.
        ModeCalls.push_back({fullscreen, colour32, width, height});
        // The window takes the size it is given, as under a window manager that obeys;
        // the whole display in full screen.
        if (DisplayModeResult && !ClientSizeFixed) {
            ClientWidth = fullscreen ? DisplayWidth : width;
            ClientHeight = fullscreen ? DisplayHeight : height;
        }
        return DisplayModeResult;
    }
    bool GetDisplaySize(int& width, int& height) override
    {
        width = DisplayWidth;
        height = DisplayHeight;
        return true;
    }
    platform::WindowMessage& GetCurrentMessage() override { return Records.Current(); }
    void DefaultHandling() override
    {
        // Reads the innermost record, so a message nested in another one's handling is listed
        // under its own number.
        DefaultHandled.push_back(Records.Current().message);
        Records.Current().result = 0;
    }
    void GetClientRect(CRect& rect) override { rect = CRect(0, 0, ClientWidth, ClientHeight); }
    void AdjustWindowSize(CRect& rect) override
    {
        rect.Width += FrameWidth;
        rect.Height += FrameHeight;
    }
    void GetWorkArea(CRect& rect) override { rect = CRect(0, 0, WorkWidth, WorkHeight); }
    // WindowOrigin is the client area's corner on the screen: with (100, 50), screen point (850,
    // 550) becomes client point (750, 500).
    void ScreenToClient(CPoint& point) override { point -= WindowOrigin; }
    void ClientToScreen(CPoint& point) override { point = point + WindowOrigin; }
    void SetCursorPosition(const CPoint& point) override { Cursor = point; }
    void GetCursorPosition(CPoint& point) override { point = Cursor; }
    void SetCursorDescription(const gui::CSystemCursor& description, bool apply) override {}
    void GetCursorDescription(gui::CSystemCursor& description) override {}
    void ShowCursor(bool show) override { CursorShows.push_back(show); }
    // With no ShowCursor call yet the cursor counts as shown; after that the last call decides.
    bool IsCursorShown() override { return CursorShows.empty() || CursorShows.back(); }
    platform::CWindow* GetMainWindow() override { return nullptr; }
    // Posted messages are only kept. Nothing here delivers them, so a test that wants one handled
    // must Dispatch it itself.
    void PostWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        platform::WindowMessage posted;
        posted.message = message;
        posted.wParam = wParam;
        posted.lParam = lParam;
        Posted.push_back(posted);
    }
    // The rectangle is copied, so the caller's need not outlive the call; a null pointer, which
    // frees the cursor, is kept as an empty optional.
    void ClipCursor(const CRect* rect) override { Clips.push_back(rect ? std::optional<CRect>(*rect) : std::nullopt); }
    bool IsKeyHeld(uint16_t key) override { return HeldKeys.count(key) != 0; }

    // The window procedure's part: a record for the message, then the application.
    intptr_t Dispatch(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        platform::WindowMessage record;
        record.message = message;
        record.wParam = wParam;
        record.lParam = lParam;
        CMessageRecords::CScope scope(Records, record);
        GetApplication()->OnWindowMessage();
        // The return value is read before scope is destroyed, while this message's record is still
        // the current one.
        return Records.Current().result;
    }

    CMessageRecords Records;
    int MaxPasses = 5;
    int Passes = 0;
    bool LoopStop = false;
    bool QuitRequested = false;
    bool InitResult = true;
    bool SingleInstanceResult = true;
    bool DisplayModeResult = true;
    int InitCount = 0;
    int ShutdownCount = 0;
    int DisplayWidth = 1920;
    int DisplayHeight = 1080;
    int ClientWidth = 1024;
    int ClientHeight = 768;
    bool ClientSizeFixed = false; // the window keeps its size through mode changes
    int FrameWidth = 0;
    int FrameHeight = 0;
    int WorkWidth = 1920;
    int WorkHeight = 1040;
    CPoint WindowOrigin{100, 50};
    // In screen coordinates, not client ones.
    CPoint Cursor;
    // Filled by the test alone; dispatching a key message does not add its key here.
    std::set<uint16_t> HeldKeys;
    std::vector<SModeCall> ModeCalls;
    std::vector<uint32_t> DefaultHandled;
    std::vector<platform::WindowMessage> Posted;
    std::vector<std::optional<CRect>> Clips;
    std::vector<bool> CursorShows;
};

// The application with its hooks counted.
class CTestApplication : public CApplication {
public:
    void OnWindowMessage() override
    {
        // Noted before the base class runs, so messages nested inside the base handling come later
        // in the list.
        Messages.push_back(GetSystemIntegration()->GetCurrentMessage().message);
        CApplication::OnWindowMessage();
    }
    // This and the hooks below replace the base versions without calling them.
    void OnQuit() override { ++QuitCount; }
    void OnActivate(bool active) override { Activations.push_back(active); }
    void OnUpdate() override { ++UpdateCount; }
    void OnScreenModeChanged(bool fullscreen, bool colour32, int width, int height) override
    {
        ++ModeChangedCount;
    }
    void OnBeforeScreenModeChange(bool fullscreen, bool colour32, int width, int height) override
    {
        ++BeforeModeChangeCount;
    }

    int QuitCount = 0;
    int UpdateCount = 0;
    int ModeChangedCount = 0;
    int BeforeModeChangeCount = 0;
    std::vector<bool> Activations;
    std::vector<uint32_t> Messages;
};

// A fresh folder that is the current folder, holds "game.xml" and serves as the user's
// data and runtime folders; the device is the null one.
class CAppFolder {
public:
    explicit CAppFolder(const std::string& gameXml)
        : m_Data("XDG_DATA_HOME", (m_Folder / "data").c_str()), m_Runtime("XDG_RUNTIME_DIR", m_Folder.Path().c_str())
    {
        platform::GetWorkingDirectory(m_OldDirectory);
        platform::SetWorkingDirectory(m_Folder.Path());
        // An empty text leaves the folder with no game.xml at all, rather than with an empty one.
        if (!gameXml.empty())
            std::ofstream(m_Folder / "game.xml") << gameXml;
        graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
    }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time m_Folder goes.
    ~CAppFolder()
    {
        graphics::CTextureManager::Instance().ReleaseDeviceTextures();
        graphics::CDirect3DDevice::Instance().ReleaseObjects(false);
        platform::SetWorkingDirectory(m_OldDirectory);
    }
    CAppFolder(const CAppFolder&) = delete;
    CAppFolder& operator=(const CAppFolder&) = delete;

    const std::string& Path() const { return m_Folder.Path(); }
    std::string DataFolder(const std::string& company, const std::string& product) const
    {
        // The slash operator binds tighter than plus, so the folder and "data" are joined first
        // and the rest is appended as text.
        return m_Folder / "data" + "/" + company + "/" + product;
    }

private:
    // Must stay the first member: the two environment members below are initialised from its path.
    platform::testing::TempFolder m_Folder;
    platform::testing::ScopedEnv m_Data;
    platform::testing::ScopedEnv m_Runtime;
    std::string m_OldDirectory;
};

inline std::string ReadFileText(const std::string& path)
{
    // Lines still held by the log would otherwise be absent from the file. A file that cannot be
    // opened reads as an empty string.
    CLog::Instance().Flush();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The messages of the log's lines on the channel, in order ("[..][app][1]: app created"
// gives "app created").
inline std::vector<std::string> LogLines(const std::string& text, const std::string& channel)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    const std::string marker = "[" + channel + "][";
    while (std::getline(in, line)) {
        const size_t at = line.find(marker);
        // Searching from the marker skips any earlier "]: ". In "[..][app][1]: app created" the
        // marker is at 4 and the colon mark at 11, so the message starts at 14. Without a marker
        // this search starts at npos and finds nothing either.
        const size_t colon = line.find("]: ", at);
        // Dropping the last character leaves both positions valid, as they lie before it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (at != std::string::npos && colon != std::string::npos)
            lines.push_back(line.substr(colon + 3));
    }
    return lines;
}

// The company and product here must match the names LogText uses to find the log.
constexpr const char* kGameXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<settings company=\"Test Company\" product=\"Test Product\" version=\"105\"/>\n";

// An application on the fake shell, started, in its own folder.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the application already reads game.xml from the current folder in
        // its constructor.
        Folder = std::make_unique<CAppFolder>(kGameXml);
        App = std::make_unique<CTestApplication>();
        auto shell = std::make_unique<CFakeShell>();
        Shell = shell.get();
        App->SetSystemIntegration(std::move(shell));
        App->GetRenderer().SetSourceSize(1024, 768);
        ASSERT_TRUE(App->Init());
        // A 1024 x 768 window, as the game's start-up leaves it.
        App->SetScreenMode(false, true, 1024, 768);
        // Drops only the mode calls made so far. Other records and counters may still hold
        // start-up entries, so tests clear those or compare against a starting value.
        Shell->ModeCalls.clear();
    }
    void TearDown() override
    {
        // The application goes before its folder, since it still writes to the log there while
        // being destroyed.
        App.reset();
        Folder.reset();
    }
    std::string LogText() const
    {
        return ReadFileText(Folder->DataFolder("Test Company", "Test Product") + "/log.ktlog");
    }

    std::unique_ptr<CAppFolder> Folder;
    std::unique_ptr<CTestApplication> App;
    // Owned by App after SetUp, so it dangles once App is reset.
    CFakeShell* Shell = nullptr;
};

} // namespace kt::core::test
