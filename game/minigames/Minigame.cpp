/*
 * Gives mini-games their common link to the play screen: HUD mode and caption, cursor item,
 * inventory, sounds, skip panel and close button. The play screen is found through the mini-game's
 * block on each use, and without one the helpers do nothing or return a neutral answer. Points
 * pass between screen and scene coordinates through the view on top when a close-up is open. A
 * skip sets m_Skipped and calls the puzzle's Skip; the solve is reported once through Complete, at
 * once or after a pause that FinishPending can run out.
 */
#include "game/minigames/Minigame.h"

#include "core/diag/Log.h"
#include "core/math/Color.h"
#include "core/strings/StringTable.h"
#include "core/time/TimeSystem.h"
#include "game/hud/CursorItem.h"
#include "game/hud/Hud.h"
#include "game/hud/Inventory.h"
#include "game/hud/ReplicaWindow.h"
#include "game/minigames/MinigameNeedsCheck.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/PuzzleClock.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/ScreenRenderer.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/ScriptStore.h"

namespace game {

namespace {

const char* const kCloseButton = "windows_close_minigame_button";
constexpr int kCloseFrames = 4;
// A point of the logical screen in the scene the view shows.
kt::core::CPoint ThroughView(const qe::CSceneView& view, const kt::core::CPoint& screenPoint)
{
    const kt::core::CVector2 scene = view.ViewToScene(kt::core::CVector2(screenPoint));
    // The casts cut towards zero: 10.9 becomes 10, and -0.5 becomes 0.
    return {static_cast<int>(scene.X), static_cast<int>(scene.Y)};
}

} // namespace

CMinigame::CMinigame() : m_PrevSceneName("prev_scene") {}

CMinigame::~CMinigame() = default;

void CMinigame::Complete()
{
    // A second report would leave the level's scripts busy for good.
    if (m_Completed)
        return;
    // Set before the base class is told, so a call that comes back here during the report returns
    // early.
    m_Completed = true;
    qe::CMinigameBase::Complete();
}

bool CMinigame::AcceptsItsScene()
{
    const IPlayServices* play = GetPlay();
    // Without a play screen the needs are checked as if no difficulty had been chosen.
    return CheckMinigameNeeds(*this, play ? play->GetDifficulty() : DifficultyNotChosen);
}

IPlayServices* CMinigame::GetPlay() const
{
    // A mini-game without a block has no play screen either, so a null result is an ordinary case
    // for callers.
    const qe::scripts::CMinigameBlock* block = GetBlock();
    return block ? IPlayServices::FromOwnerContext(block->GetOwnerContext()) : nullptr;
}

const char* CMinigame::GetMinigameName() const
{
    const qe::scripts::CMinigameBlock* block = GetBlock();
    return block ? block->GetMinigameName() : "";
}

std::string CMinigame::DescribePlace() const
{
    std::string place = std::string("mini-game '") + GetMinigameName() + "'";
    const qe::scripts::CMinigameBlock* block = GetBlock();
    // Without a block only the name part is returned, and that name is empty too.
    if (!block)
        return place;
    const qe::CScene* scene = block->GetScene();
    place += std::string(" (block '") + block->GetName() + "' of scene '" +
             (scene ? scene->GetName().GetText() : "") + "' in " +
             qe::scripts::CScriptStore::Instance().GetSourceName() + ")";
    return place;
}

void CMinigame::SetTaskText(int stringId)
{
    const char16_t* text = kt::core::CStringTable::Instance().GetString(stringId);
    m_TaskText = text ? text : u"";
    // Set even when the string is missing: the HUD then still goes into the mini-game mode, with
    // an empty caption.
    m_HasTaskText = true;
}

bool CMinigame::ReadSkipParameter(const char* name, const char* value)
{
    const IPlayServices* play = GetPlay();
    // The difficulty is read when the parameter is, so a later change doesn't alter a skip time
    // already taken.
    const int difficulty = play ? play->GetDifficulty() : DifficultyNotChosen;
    return m_SkipPanel.ReadParameter(name, value, difficulty, DescribePlace().c_str());
}

bool CMinigame::ReadPrevSceneParameter(const char* name, const char* value)
{
    if (!(m_PrevSceneName == name))
        return false;
    const qe::CScene* scene = GetScene();
    // An unknown scene name gives null, yet the parameter still counts as read. The button can
    // then be drawn, but IsCloseEnabled stays false and GoToPreviousScene does nothing.
    m_PrevScene = scene && scene->GetLevel() ? scene->GetLevel()->FindScene(value) : nullptr;
    m_CloseEnabled = true;
    return true;
}

std::vector<std::string>& CMinigame::SplitParameter(std::vector<std::string>& out, const char* text,
                                                    const char* separators)
{
    // Replaces whatever the vector held; the same vector is returned so that the call can be used
    // in an expression.
    out = SplitText(text, separators);
    return out;
}

void CMinigame::EngageHud()
{
    IPlayServices* play = GetPlay();
    if (!play || !m_HasTaskText || !HoldsHud())
        return;
    // Each call pushes a mode, so calls must be paired with ReleaseHud. The caption is handed over
    // as the address of this object's own text.
    play->GetHud().PushMode(kHudMode);
    play->GetInventory().SetCaption(&m_TaskText);
}

void CMinigame::ReleaseHud()
{
    IPlayServices* play = GetPlay();
    // Only the mode on top is looked at. With another mode above it, both the mode and the caption
    // stay as they are.
    if (!play || play->GetHud().GetMode() != kHudMode)
        return;
    play->GetHud().PopMode();
    play->GetInventory().SetCaption(nullptr);
}

void CMinigame::PlaySound(const char* name) const
{
    IPlayServices* play = GetPlay();
    if (play && name && *name)
        play->PlaySound(name);
}

void CMinigame::DrawPicture(kt::graphics::CRenderer& renderer, const kt::graphics::CImage* image,
                            const kt::core::CVector2& scenePoint, int alpha) const
{
    IPlayServices* play = GetPlay();
    // Without a play screen the drawing helper gets a null view.
    DrawPictureAtScenePoint(renderer, play ? &play->GetSceneStack().GetTopView() : nullptr, image, scenePoint, alpha);
}

void CMinigame::TakeOnCursor(qe::CSceneObject* object, bool hide, qe::CSceneObject* picture, float angle) const
{
    if (IPlayServices* play = GetPlay())
        play->GetCursorItem().Take(object, picture ? picture : object, hide, angle);
}

void CMinigame::ReleaseCursor() const
{
    if (IPlayServices* play = GetPlay())
        play->GetCursorItem().Release();
}

qe::CSceneObject* CMinigame::GetCursorObject() const
{
    IPlayServices* play = GetPlay();
    return play ? play->GetCursorItem().GetObject() : nullptr;
}

bool CMinigame::RemoveFromInventory(qe::CSceneObject* object) const
{
    IPlayServices* play = GetPlay();
    return play && object && play->GetInventory().RemoveItem(object);
}

bool CMinigame::ReturnToInventory(qe::CSceneObject* object) const
{
    IPlayServices* play = GetPlay();
    // The Contains test keeps an item from being added twice. False therefore means either that
    // nothing could be done or that the item was already there.
    if (!play || !object || play->GetInventory().Contains(object))
        return false;
    play->GetInventory().AddItem(object, false);
    return true;
}

void CMinigame::SayText(int stringId) const
{
    if (IPlayServices* play = GetPlay())
        play->GetHud().GetReplicaWindow().SayText(stringId);
}

void CMinigame::HideReplica() const
{
    if (IPlayServices* play = GetPlay())
        play->GetHud().GetReplicaWindow().Hide();
}

void CMinigame::HideInventoryForced() const
{
    IPlayServices* play = GetPlay();
    // In the mini-game mode the strip is the panel of the task text and holds no item:
    // it stays up with the task.
    if (play && play->GetHud().GetMode() != kHudMode)
        play->GetInventory().Hide(true);
}

bool CMinigame::OfferMoveToHud(const kt::core::CPoint& scenePoint) const
{
    IPlayServices* play = GetPlay();
    if (!play)
        return false;
    // The HUD lies over the screen; the host handed the point over in scene coordinates.
    kt::core::CPoint screen = scenePoint;
    // Without a close-up the scene's coordinates are taken as the screen's, so the point goes
    // through unchanged. ScreenToScene makes the opposite conversion under the same condition.
    if (play->GetSceneStack().HasMiniscene()) {
        const kt::core::CVector2 at = play->GetSceneStack().GetTopView().SceneToView(kt::core::CVector2(scenePoint));
        screen = {static_cast<int>(at.X), static_cast<int>(at.Y)};
    }
    return play->GetHud().OnMouseMove(screen);
}

kt::core::CPoint CMinigame::ScreenToScene(const kt::core::CPoint& screenPoint) const
{
    IPlayServices* play = GetPlay();
    if (!play || !play->GetSceneStack().HasMiniscene())
        return screenPoint;
    return ThroughView(play->GetSceneStack().GetTopView(), screenPoint);
}

kt::core::CPoint CMinigame::PointerInScene() const
{
    const kt::core::CPoint pointer = kt::gui::CCursorManager::Instance().GetMousePosition();
    // Through the view that shows the mini-game while it does (the one the save check
    // shows a loaded game's in, which the scene stack does not hold).
    const qe::CSceneView* view = GetView();
    // The view is used only while it still shows this mini-game's scene; otherwise the scene stack
    // decides.
    return view && view->GetScene() == GetScene() ? ThroughView(*view, pointer) : ScreenToScene(pointer);
}

bool CMinigame::SceneCoversScreen() const
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return false;
    int width = 0;
    int height = 0;
    scene->GetSize(width, height);
    const kt::core::CPoint screen = kt::gui::GetScreenSize();
    // Both sides must reach the screen's size: on a 1024x768 screen a scene of 1024x700 doesn't
    // cover it, one of 1024x768 does.
    return width >= screen.X && height >= screen.Y;
}

bool CMinigame::HasFullScreenSkipPanel() const
{
    if (!HasSkipTime())
        return false;
    if (IsSceneShown())
        return true;
    // A screen-sized close-up only while it is the one on top: a puzzle left open
    // behind the player keeps its mini-game, not the corner.
    IPlayServices* play = GetPlay();
    return play && SceneCoversScreen() && play->GetSceneStack().HasMiniscene() &&
           play->GetSceneStack().GetTopScene() == GetScene();
}

void CMinigame::LayoutSkipPanel()
{
    IPlayServices* play = GetPlay();
    bool framed = false;
    int sceneHeight = 0;
    // Framed means a close-up smaller than the screen, and only then is the scene's height looked
    // up. In the other cases Layout gets a height of 0.
    if (play && play->GetSceneStack().HasMiniscene() && !SceneCoversScreen()) {
        framed = true;
        const qe::CScene* top = play->GetSceneStack().GetTopView().GetScene();
        int width = 0;
        if (top)
            top->GetSize(width, sceneHeight);
    }
    m_SkipPanel.Layout(framed, kt::gui::GetScreenSize(), sceneHeight);
}

void CMinigame::LoadCloseButton()
{
    IPlayServices* play = GetPlay();
    // With a close-up open nothing is loaded and m_CloseImage stays null, so DrawCloseButton asks
    // again at its next call.
    if (!m_CloseEnabled || (play && play->GetSceneStack().HasMiniscene()))
        return;
    m_CloseImage = kt::graphics::CTextureManager::Instance().FindImage(kCloseButton);
    const float width = m_CloseImage ? static_cast<float>(m_CloseImage->GetWidth() / kCloseFrames) : 0.0f;
    const float height = m_CloseImage ? static_cast<float>(m_CloseImage->GetHeight()) : 0.0f;
    // Puts the button in the top right corner. A strip 200 wide gives a button 50 wide, which
    // starts at x = 974 on a screen 1024 wide.
    m_CloseRect = kt::core::CRectF(static_cast<float>(kt::gui::GetScreenSize().X) - width, 0.0f, width, height);
}

void CMinigame::DrawCloseButton(kt::graphics::CRenderer& renderer)
{
    if (!m_CloseImage)
        LoadCloseButton();
    if (!m_CloseImage)
        return;
    const int width = static_cast<int>(m_CloseRect.Width);
    // Picks the frame by its offset in the strip: frame 2 of a button 50 wide starts at 100.
    // m_CloseFrame must stay within 0 to 3, as it isn't checked here.
    const kt::core::CRect source(m_CloseFrame * width, 0, width, static_cast<int>(m_CloseRect.Height));
    renderer.DrawImageRegion(m_CloseImage, m_CloseRect, kt::core::CShortRect(source), kt::core::CColor());
}

void CMinigame::DrawSkipPanel(kt::graphics::CRenderer& renderer)
{
    // The layout is made once, before the first drawing, and not again while the panel reports
    // itself laid out. Draw also receives the frame's time, so it belongs in each frame once.
    if (!m_SkipPanel.IsLaidOut())
        LayoutSkipPanel();
    m_SkipPanel.Draw(renderer, kt::core::CTimeSystem::Instance().GetFrameDelta());
}

void CMinigame::PressSkip()
{
    // The HUD is let go before Skip, which may report the solve before it returns. Whether the
    // button may be pressed isn't tested here; that is what IsSkipReady tells.
    ReleaseHud();
    SetSkipPressed();
    // Set before Skip: a closing sequence must not see a click in the same frame.
    m_Skipped = true;
    Skip();
}

void CMinigame::FinishPending()
{
    if (!IsSolvePending())
        return;
    // Lives to the end of the method and so spans every Update of the loop below.
    const CFinishingFrames finishing;
    // Plays the pause in steps of kFrameMs and stops as soon as an Update reports the solve. The
    // limit keeps a pause that never ends from hanging the game: a limit of 1000 with steps of 16
    // would allow 63 updates.
    for (int passed = 0; passed < CFinishingFrames::kLimitMs && !m_Completed; passed += CFinishingFrames::kFrameMs)
        Update();
    if (m_Completed)
        return;
    kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                     "mini-game '%s': its pause after its solve did not end within %d ms of its "
                                     "frames; it is solved as it stands",
                                     GetMinigameName(), CFinishingFrames::kLimitMs);
    // The limit ran out, so the solve is reported from here; otherwise the block would go on
    // waiting for it.
    Complete();
}

void CMinigame::ResumePending()
{
    if (!m_SolvedInSave)
        return;
    // Cleared first, so the mark is used up even when the mini-game turns out to be completed or
    // skipped already.
    m_SolvedInSave = false;
    if (m_Completed || m_Skipped)
        return;
    // Not through the button: the HUD it would release may be another's by now.
    m_Skipped = true;
    Skip();
    // Does nothing when Skip has already reported the solve, or when the skip leaves a last step
    // to the player and the puzzle isn't solved yet.
    FinishPending();
}

void CMinigame::GoToPreviousScene()
{
    IPlayServices* play = GetPlay();
    // The previous scene is null when no such parameter was read or its name wasn't found; the
    // player then stays where he is.
    if (play && m_PrevScene)
        play->GetSceneStack().ShowScene(m_PrevScene);
}

} // namespace game
