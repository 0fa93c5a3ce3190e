/*
 * Owns the parts of a running game (settings, renderer, desktop and window shell) and takes them
 * from start to shutdown. The constructor reads the configuration and publishes the application
 * and its parts through global pointers, but only records a start problem; Init reports it and
 * brings up the services. The shell must be handed over between the two. Run then passes control
 * to the shell, whose frame calls come back through the global application pointer. Shutdown
 * releases the parts in order, and the destructor calls it and withdraws the pointers.
 */
#include "app/Application.h"
#include "app/TellPlayer.h"

#include "app/DataFolder.h"
#include "app/SystemIntegration.h"
#include "app/WindowTitle.h"
#include "core/decl/ResourceDeclarations.h"
#include "core/diag/CrashHandler.h"
#include "core/diag/GivenFromFolder.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/diag/UnreadableFiles.h"
#include "core/fs/FileSystem.h"
#include "core/mt/FrameTimer.h"
#include "core/mt/ThreadPool.h"
#include "core/strings/StringTable.h"
#include "core/text/Utf.h"
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "gui/desktop/ScreenRenderer.h"
#include "gui/layout/SettingsRoot.h"
#include "gui/layout/WidgetFactory.h"
#include "platform/fs/DiskPath.h"
#include "platform/gpu/PresentedFrame.h"
#include "sound/AudioManager.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kt::core {
namespace {

// Set by the constructor and cleared by the destructor, so it is null before and after the
// application's life.
CApplication* g_Application = nullptr;

} // namespace

CApplication* GetApplication()
{
    return g_Application;
}

bool TellPlayer(const std::string& message)
{
    // With an application the message is also logged and shown even if boxes are suppressed; the
    // plain box below does neither of these itself.
    if (g_Application)
        return g_Application->TellPlayer(message);
    return ShowMessageBox("Error", message.c_str());
}

// What the renderer asks of the application.
class CApplication::CRendererLink : public graphics::IRendererHost {
public:
    // Just stores the reference, as it is built while the application's own members are still
    // being constructed.
    explicit CRendererLink(CApplication& application) : m_Application(application) {}

    platform::CWindow* GetMainWindow() override
    {
        // The shell is looked up at each call because it is set after this link is made; until
        // then the window is null.
        CSystemIntegration* shell = m_Application.GetSystemIntegration();
        return shell ? shell->GetMainWindow() : nullptr;
    }
    void SetScreenMode(bool fullscreen, bool colour32, int width, int height) override
    {
        m_Application.SetScreenMode(fullscreen, colour32, width, height);
    }
    void GetStoredWindowSize(int& width, int& height) override { m_Application.GetWindowSize(width, height); }
    // The new viewport is not passed on; the call only tells the application to update its
    // desktop.
    void OnViewportChanged(const CRect&, const CVector2&) override { m_Application.UpdateDesktopViewport(); }

private:
    CApplication& m_Application;
};

// What the cursor manager asks of the application and its window shell.
class CApplication::CCursorLink : public gui::ICursorShell {
public:
    explicit CCursorLink(CApplication& application) : m_Application(application) {}

    void ShowCursor(bool show) override
    {
        if (CSystemIntegration* shell = m_Application.GetSystemIntegration())
            shell->ShowCursor(show);
    }
    void SetCursorDescription(const gui::CSystemCursor& cursor, bool apply) override
    {
        if (CSystemIntegration* shell = m_Application.GetSystemIntegration())
            shell->SetCursorDescription(cursor, apply);
    }
    bool GetClientCursorPosition(CPoint& point) override
    {
        CSystemIntegration* shell = m_Application.GetSystemIntegration();
        if (!shell)
            return false;
        // The shell gives a screen position, which is converted in place to client coordinates.
        // Without a shell the point is left as it was.
        shell->GetCursorPosition(point);
        shell->ScreenToClient(point);
        return true;
    }
    bool GetClickMapping(gui::SClientMapping& mapping) override
    {
        mapping = m_Application.GetDesktop().GetMapping();
        // The mapping is filled in either way; false tells the caller that the game area is empty,
        // so a click cannot be mapped onto it.
        return mapping.GameArea.Width > 0 && mapping.GameArea.Height > 0;
    }
    bool IsApplicationActive() override { return m_Application.IsActive(); }

private:
    CApplication& m_Application;
};

CApplication::CApplication()
    : m_Settings(new CSettingsGroup()), m_ResourceDeclarations(std::make_unique<CResourceDeclarations>()),
      m_RendererLink(std::make_unique<CRendererLink>(*this)), m_Renderer(std::make_unique<graphics::CRenderer>()),
      m_Desktop(std::make_unique<gui::CDesktop>()), m_CursorLink(std::make_unique<CCursorLink>(*this))
{
    // These receivers get raw pointers to objects the application owns, so the global ones are
    // reset in the destructor before the members go.
    gui::CCursorManager::SetShell(m_CursorLink.get());
    m_Renderer->SetHost(m_RendererLink.get());
    gui::SetSettingsRoot(m_Settings.get());
    gui::SetScreenRenderer(m_Renderer.get());
    // The window system works in device pixels here; nothing to declare about scaling.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Set before the configuration is read, so that a message told during loading already goes
    // through this application.
    g_Application = this;
    // A picture, sound or video that cannot be read is told in the game's box, as other
    // damaged data is.
    SetUnreadableFileTeller([](const std::string& message) { kt::core::TellPlayer(message); });

    CStringTable& strings = CStringTable::Instance();
    // Must precede the ExpandReferences calls below, which resolve the company, product and title
    // against this table.
    strings.Load();
    int openAtEnd = 0;
    SUnreadFile configUnread;
    const bool configRead = m_Settings->LoadXml("game.xml", &openAtEnd, nullptr, &configUnread);
    const CSettingsGroupPtr settings = m_Settings->GetChild("settings");
    settings->Read("debug", m_DebugLevel);
    m_Company = strings.ExpandReferences(settings->GetValue("company").c_str());
    m_Product = strings.ExpandReferences(settings->GetValue("product").c_str());
    settings->Read("version", m_Version);
    settings->ReadWString("full_version", m_FullVersion);
    m_WindowTitle = strings.ExpandReferences(settings->GetValue("window_title").c_str());
    // Only an empty title is replaced by one built from the product and versions.
    if (m_WindowTitle.empty())
        m_WindowTitle = BuildWindowTitle(m_Product, m_FullVersion, m_Version);

    // Without a company or a product there is no folder of this game to write into; the
    // start ends in Init with a message, and the lines so far go to standard error.
    std::string folder;
    if (platform::GetWorkingDirectory(folder))
        folder += "/";
    CFileSystem& files = CFileSystem::Instance();
    // The file read, as the player finds it: on the disk or in the pack.
    const auto where = [&files, &folder] { return GivenFromFolder(files.NameOfFile("game.xml"), folder); };
    // The game's data ships in its pack: without it, whatever is on the disk would be
    // taken for the game, or game.xml blamed for it.
    if (const SUnreadFile* pack = files.FindUnmountedPack("game.pack"))
        m_StartProblem = "Cannot read \"" + folder + pack->Path + "\": it " + pack->What + ".";
    else if (!configRead && !configUnread.Path.empty() && configUnread.What != "is missing")
        m_StartProblem =
            "Cannot read \"" + GivenFromFolder(configUnread.Path, folder) + "\": it " + configUnread.What + ".";
    else if (!configRead)
        m_StartProblem = "Cannot read \"" + where() + "\": the file is missing, unreadable or damaged.";
    else if (openAtEnd > 0)
        m_StartProblem = "\"" + where() + "\" is cut short: it ends inside an element.";
    else if (m_Company.empty() && m_Product.empty())
        m_StartProblem = "\"" + where() + "\" names neither a company nor a product.";
    // A start problem is told in Init, where a box can be shown.
    if (m_StartProblem.empty() && !MakeDataFolder(m_Company, m_Product, m_DataFolder)) {
        CLog::Instance().Print("app", LogError, "cannot create the data folder \"%s\"",
                               WideToUtf8(m_DataFolder).c_str());
    }
    diag::SetCrashDumpFolder(m_DataFolder);
    // Without a data folder no log file is opened here.
    if (m_StartProblem.empty() && !m_DataFolder.empty())
        CLog::Instance().Open(m_DataFolder + u"/log.ktlog");
    CLog::Instance().Print("app", LogInfo, "app created");
}

CApplication::~CApplication()
{
    // The class is named because a derived part is already gone when this runs. After an earlier
    // shutdown the call returns at once.
    CApplication::Shutdown();
    CLog::Instance().Print("app", LogInfo, "app destroyed");
    CLog::Instance().Flush();
    // A newer application may have taken over the globals; then they are not this one's to clear.
    if (g_Application == this) {
        g_Application = nullptr;
        platform::gpu::SetKeepPresentedFrame(true);
        gui::SetSettingsRoot(nullptr);
        gui::SetScreenRenderer(nullptr);
        gui::CCursorManager::SetShell(nullptr);
        SetUnreadableFileTeller(nullptr);
    }
}

bool CApplication::Init()
{
    CLog::Instance().Print("app", LogInfo, "app init...");
    // Checked before anything else is set up, so a failed start ends with just the message.
    if (!m_StartProblem.empty()) {
        TellPlayer(m_StartProblem);
        return false;
    }
    m_Renderer->EnumerateDisplayModes();
    gui::RegisterStandardWidgets();
    bool allOnDemand = true;
    m_Settings->GetChild("settings")->Read("all_on_demand", allOnDemand);
    // The shell is not created here: SetSystemIntegration must have been called, or the start
    // fails with a log line.
    if (!m_SystemIntegration) {
        CLog::Instance().Print("app", LogError, "no system integration set before CApplication::Init");
        return false;
    }
    // Ends the start without a log line here, unlike the failures around it.
    if (!m_SystemIntegration->CheckSingleInstance())
        return false;
    if (!m_SystemIntegration->Init()) {
        CLog::Instance().Print("app", LogError, "error in m_SystemIntegration->Init");
        return false;
    }
    graphics::CTextureManager::Instance().SetAllOnDemand(allOnDemand);
    sound::CAudioManager::Instance().SetLoadOnDemand(allOnDemand);
    // Only a run that keeps its last frame reads the back buffer after a present.
    platform::gpu::SetKeepPresentedFrame(!m_ReplayFramePath.empty());
    sound::CAudioManager::Instance().SetDebugLevel(static_cast<int>(m_DebugLevel));
    // An existing pool is kept; Shutdown destroys whichever one is there.
    if (!mt::CThreadPool::Instance())
        mt::CThreadPool::CreateInstance();
    CLog::Instance().Print("app", LogInfo, "app init complete...");
    return true;
}

bool CApplication::TellPlayer(const std::string& message)
{
    // The message goes in as an argument, so a percent sign in it is not read as a format.
    CLog::Instance().Print("app", LogError, "%s", message.c_str());
    // Shown even though message boxes are off: nothing else would tell the player.
    const bool suppressed = AreMessageBoxesSuppressed();
    // The earlier setting is saved above and put back after the box, so other boxes stay
    // suppressed if they were.
    SetMessageBoxesSuppressed(false);
    const bool answered = ShowMessageBox("Error", message.c_str());
    SetMessageBoxesSuppressed(suppressed);
    return answered;
}

void CApplication::Shutdown()
{
    // Makes a second call harmless, as when the game shuts down and the destructor then calls this
    // again.
    if (m_IsShutDown)
        return;
    CLog::Instance().Print("app", LogTrace, "shutdown...");
    // Set first, so that a Load still under way does not put the state back to running.
    m_State = StateShuttingDown;
    // The desktop goes while the renderer still has its device resources, and the shell follows
    // after both.
    m_Desktop->Shutdown();
    m_Renderer->ReleaseDeviceResources(false);
    if (m_SystemIntegration) {
        m_SystemIntegration->Shutdown();
        // Passing null lifts any confinement of the cursor.
        m_SystemIntegration->ClipCursor(nullptr);
    }
    mt::CFrameTimer::Instance().Stop();
    mt::CThreadPool::DestroyInstance();
    m_IsShutDown = true;
    CLog::Instance().Print("app", LogInfo, "shutdown complete...");
}

// Loads nothing itself; Load calls it between the loading and running states.
void CApplication::DoLoad()
{
    CLog::Instance().Print("app", LogTrace, "CApplication::DoLoad() start");
    CLog::Instance().Print("app", LogTrace, "CApplication::DoLoad() end");
}

void CApplication::Run()
{
    // Without a shell there is no loop to run, and the call returns at once.
    if (m_SystemIntegration)
        m_SystemIntegration->Run();
}

void CApplication::Quit()
{
    // OnQuit comes before the shell is asked to quit, and is called even without a shell.
    OnQuit();
    if (m_SystemIntegration)
        m_SystemIntegration->RequestQuit();
}

void CApplication::RequestShutdown()
{
    // Only sets a flag: neither OnQuit nor the shell is called from here.
    m_QuitAfterFrame = true;
}

void CApplication::Load()
{
    CLog::Instance().Print("app", LogInfo, "loading...");
    m_State = StateLoading;
    DoLoad();
    // DoLoad may end in a shutdown; that state must stay, or the application would count as
    // running again.
    if (m_State != StateShuttingDown)
        m_State = StateRunning;
    CLog::Instance().Print("app", LogInfo, "loading complete");
}

void CApplication::SetFrameRateLimit(int framesPerSecond)
{
    mt::CFrameTimer::Instance().SetRate(framesPerSecond);
}

void CApplication::SetSystemIntegration(std::unique_ptr<CSystemIntegration> shell)
{
    // Takes ownership. A shell set earlier is destroyed by the assignment, with no Shutdown call
    // on it from here.
    m_SystemIntegration = std::move(shell);
}

void CApplication::SetRootWindow(const gui::CBaseWindowPtr& window)
{
    m_Desktop->SetRootWindow(window);
}

gui::CBaseWindowPtr CApplication::GetRootWindow() const
{
    return m_Desktop->GetRootWindow();
}

gui::CBaseWindowPtr CApplication::GetTopWindow() const
{
    gui::CBaseWindowPtr window = m_Desktop->GetRootWindow();
    // Follows the chain of modal windows to its end: a root with modal A, which has modal B, gives
    // B. Without a modal it is the root itself, and without a root it is null.
    while (window) {
        gui::CBaseWindowPtr modal = window->GetModalWindow();
        if (!modal)
            break;
        window = modal;
    }
    return window;
}

void CApplication::ForwardToSystemIntegration(int id, bool value)
{
    // A notification that arrives before a shell is set is dropped.
    if (m_SystemIntegration)
        m_SystemIntegration->OnNotification(id, value);
}

void CApplication::GetWindowSize(int& width, int& height) const
{
    width = m_WindowWidth;
    height = m_WindowHeight;
}

CTimeSystem& CApplication::GetTimeManager()
{
    return CTimeSystem::Instance();
}

graphics::CTextureManager& CApplication::GetTextureManager()
{
    return graphics::CTextureManager::Instance();
}

CFontManager& CApplication::GetFontManager()
{
    return CFontManager::Instance();
}

sound::CAudioManager& CApplication::GetAudioManager()
{
    return sound::CAudioManager::Instance();
}

void CSystemIntegration::StepFrame()
{
    // The shell holds no application of its own here: each frame call looks up the current one and
    // does nothing when there is none.
    if (CApplication* application = GetApplication())
        application->FrameStep();
}

void CSystemIntegration::DrawFrame()
{
    if (CApplication* application = GetApplication())
        application->RenderFrame();
}

void CSystemIntegration::DrawExposedFrame()
{
    if (CApplication* application = GetApplication())
        application->RenderExposedFrame();
}

} // namespace kt::core
