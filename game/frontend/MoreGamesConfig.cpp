/*
 * Loads the further games offered by a menu, opens the picture dialog over that menu and hands a
 * chosen link to the browser. AttachToMenu has to come first: it sets the menu and runs Load, and
 * OpenDialog does nothing unless that load succeeded. The dialog and this object share one
 * CLinkList, so the index the dialog writes to Selected on a click is what OpenSelectedLink reads
 * back. Openers that were started go to m_Started, from which ReportFailedLinks takes the
 * failures.
 */
#include "game/frontend/MoreGamesConfig.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "game/frontend/LoadedPicture.h"
#include "game/frontend/MoreGamesDialog.h"
#include "gui/desktop/BaseWindow.h"
#include "gui/desktop/ScreenRenderer.h"
#include "gui/tree/Widget.h"
#include "platform/process/OpenLink.h"

namespace game {

using namespace kt;

namespace {

constexpr float kDesignHeight = 768.0f;

// A file that offers nothing is an error (it reaches standard error too); a file read in
// part a warning.
void Report(const char* what, const std::string& detail)
{
    // The tail alone picks the level: callers that give up pass "; no more games are offered",
    // those that carry on pass an empty string.
    const int level = *what ? core::LogError : core::LogWarning;
    core::CLog::Instance().Print("game", level, "%s: %s%s", CMoreGamesConfig::kFileName, detail.c_str(), what);
}

// The player clicked for it: a link that goes nowhere says so, and why, even while
// boxes are off.
void TellLinkNotOpened(const std::string& address, const std::string& reason)
{
    core::TellUser("Error", platform::LinkNotOpenedMessage(address, reason).c_str());
}

} // namespace

int CMoreGamesConfig::CLinkList::Find(float x, float y) const
{
    for (size_t i = 0; i < Links.size(); ++i) {
        const CMoreGamesLink& link = Links[i];
        // The left and top edges belong to the area, the right and bottom ones do not: with X 10
        // and Width 50, x = 10 hits and x = 60 misses, so two areas side by side share no point.
        if (link.X <= x && x < link.X + link.Width && link.Y <= y && y < link.Y + link.Height)
            return static_cast<int>(i);
    }
    return -1;
}

// The list exists from the start, so GetLinkList and OpenSelectedLink can dereference it before a
// file has been loaded.
CMoreGamesConfig::CMoreGamesConfig() : m_Links(std::make_shared<CLinkList>()) {}

CMoreGamesConfig::~CMoreGamesConfig() = default;

bool CMoreGamesConfig::AttachToMenu(gui::CBaseWindow* menu)
{
    const gui::CWidgetPtr button = menu ? menu->FindChild("more_games_button", false) : nullptr;
    if (!button)
        return false;
    m_Menu = menu;
    m_Enabled = Load();
    // Hidden alone, the button would still take clicks.
    if (m_Enabled)
        button->ClearFlags(gui::WidgetHidden | gui::WidgetDisabled);
    else
        button->AddFlags(gui::WidgetHidden | gui::WidgetDisabled);
    return m_Enabled;
}

bool CMoreGamesConfig::Load()
{
    std::string text;
    std::string warning;
    std::string error;
    if (!ReadMoreGamesText(kFileName, text, warning, error)) {
        // No file is the way to offer none; said, since a game shipped without it loses
        // the button with nothing else to tell why.
        if (error.empty())
            core::CLog::Instance().Print("game", core::LogInfo, "%s is not beside the program; no more games are offered",
                                         kFileName);
        else
            Report("; no more games are offered", error);
        return false;
    }
    if (!warning.empty())
        Report("", warning);
    CMoreGamesFile file;
    warning.clear();
    if (!ParseMoreGames(text, file, error, warning)) {
        Report("; no more games are offered", error);
        return false;
    }
    if (!warning.empty())
        Report("", warning);
    auto picture = std::make_shared<CLoadedPicture>();
    if (!picture->Load(file.ImagePath, error)) {
        Report("; no more games are offered", "picture " + error);
        return false;
    }
    // Members change only from here on, once text and picture are both good; an earlier return
    // leaves the previous ones untouched.
    m_ButtonTitle = file.ButtonTitle;
    m_DialogTitle = file.DialogTitle;
    m_ImagePath = file.ImagePath;
    m_Picture = picture;
    // Filled in place rather than replaced, so whoever shares the list sees the new links. The
    // selection is reset because an old index would point into the new list.
    m_Links->Links = std::move(file.Links);
    m_Links->Selected = -1;
    return true;
}

void CMoreGamesConfig::OpenDialog()
{
    if (!m_Enabled)
        return;
    const boost::intrusive_ptr<CMoreGamesDialog> dialog(
        new CMoreGamesDialog(m_Links, m_Picture, m_DialogTitle, m_SpareTitle));
    if (m_Menu)
        m_Menu->ShowModal(dialog);
    dialog->UpdateLayout();
    // Centred for a screen of any height, through the scale of a 768-line design.
    const core::CPoint screen = gui::GetScreenSize();
    const float k = static_cast<float>(screen.Y) / kDesignHeight;
    const gui::CBaseWidget* owner = dialog->GetParent();
    const core::CVector2 origin = owner ? owner->GetGlobalPosition(true) : core::CVector2();
    const core::CVector2& size = dialog->GetSize();
    // Sizes are in design units: on a 1920x1080 screen k is 1.40625, so an 800x600 dialog covers
    // 1125x843.75 pixels and, with its owner at 0,0, is placed at about 282.7, 84. The owner's
    // origin is taken off because the position counts from it.
    dialog->SetPosition(((static_cast<float>(screen.X) - size.X * k) / 2.0f - origin.X * k) / k,
                        ((static_cast<float>(screen.Y) - size.Y * k) / 2.0f - origin.Y * k) / k);
}

void CMoreGamesConfig::OpenSelectedLink()
{
    // The index is -1 when the last click hit no area, so it must be checked before the cast to
    // size_t.
    const int selected = m_Links->Selected;
    if (selected < 0 || selected >= static_cast<int>(m_Links->Links.size()))
        return;
    m_SelectedUrl = m_Links->Links[static_cast<size_t>(selected)].Url;
    if (m_SelectedUrl.empty())
        return;
    std::shared_ptr<platform::CWatchedProgram> started;
    std::string reason;
    if (!OpenWebLink(m_SelectedUrl, m_Opener, &started, &reason))
        TellLinkNotOpened(m_SelectedUrl, reason);
    m_Started.Watch(m_SelectedUrl, std::move(started));
}

// Covers openers that fail after OpenSelectedLink has returned, so the player gets the same
// message as for a link that fails at once.
void CMoreGamesConfig::ReportFailedLinks()
{
    for (const platform::CLinkOpeners::SFailure& failure : m_Started.TakeFailures()) {
        LogLinkNotOpened(failure.Address, failure.Reason);
        TellLinkNotOpened(failure.Address, failure.Reason);
    }
}

} // namespace game
