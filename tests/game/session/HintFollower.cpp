#include "tests/game/session/HintFollower.h"

#include "tests/game/session/ClickPlaces.h"
#include "tests/game/session/PuzzleClues.h"

#include "game/minigames/Minigame.h"
#include "game/session/GameWindow.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <algorithm>

namespace game::test {

namespace {

using kt::core::CPoint;

// How long the follower waits before it looks again (a recharging hint, a busy script).
constexpr int kLookAgainMs = 500;
// The strip's slide up, and its scroll to the hinted cell.
constexpr int kInventorySlideMs = 700;
// Beyond a charge, what a wait may take: fades, a busy script, a cutscene's skip text.
constexpr int kSettleMs = 5000;

CPoint Middle(const kt::core::CRect& rect)
{
    return CPoint(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
}

std::string TopName(CGameWindow& window)
{
    const qe::CScene* top = window.GetSceneStack().GetTopScene();
    return top ? top->GetName().GetText() : "no scene";
}

// One click that answers what waits for one; false when nothing does.
bool AnswerWhatWaits(CGameWindow& window, IPlayerHands& hands)
{
    CHud& hud = window.GetHud();
    if (window.IsCutscenePlaying()) {
        if (!window.GetCutscenePlayer().IsSkipShown())
            return false;
        hands.Click(Middle(window.GetCutscenePlayer().GetSkipRect()), "the cutscene's skip text");
        return true;
    }
    if (hud.GetTakeItemPopup().IsOpen() && !hud.GetTakeItemPopup().IsFlying()) {
        hands.Click(CPoint(512, 384), "the take-item card");
        return true;
    }
    if (hud.GetNotepad().IsOpen()) {
        hands.Click(Middle(hud.GetNotepad().GetCloseRect()), "the notepad's close button");
        return true;
    }
    if (CMinigame* puzzle = OpenPuzzle(window); puzzle && puzzle->IsSkipReady()) {
        const kt::core::CRectF button = puzzle->GetSkipPanel().GetButtonRect();
        hands.Click(CPoint(static_cast<int>(button.X + button.Width / 2), static_cast<int>(button.Y + button.Height / 2)),
                    std::string("Skip of ") + puzzle->GetMinigameName());
        return true;
    }
    return false;
}

// A puzzle that holds the HUD in its mode takes no press of the hint: its Skip, once
// charged, is the way on. 0 clicks; stuck says why when no Skip will come.
int WaitForSkip(CGameWindow& window, std::string& stuck)
{
    const CMinigame* puzzle = OpenPuzzle(window);
    if (window.IsScriptBusy() || window.IsTransitionRunning())
        return 0;
    if (!puzzle)
        stuck = "the HUD stays in a puzzle's mode with no puzzle open in " + TopName(window);
    else if (!puzzle->HasSkipTime())
        stuck = std::string("the hint takes no press in ") + puzzle->GetMinigameName() + ", which has no Skip";
    return 0;
}

// The hint pressed and what it shows clicked: the number of clicks, 0 when the hint could
// not be pressed now or showed nothing, which shown says (a press in the pause of a puzzle
// that is ending, or with a Skip still charging, shows nothing yet: pressed again, it shows
// what is next).
int FollowOneHint(CGameWindow& window, IPlayerHands& hands, std::string& stuck, std::string& shown)
{
    CHintButton& hint = window.GetHud().GetHintButton();
    if (window.GetHud().GetMode() == CHud::ModeMinigame)
        return WaitForSkip(window, stuck);
    if (hint.GetState() != CHintButton::StateReady || window.IsScriptBusy() || window.IsTransitionRunning())
        return 0;
    hands.Click(Middle(hint.GetHitRect()), "hint button");
    qe::CSceneObject* target = hint.GetTargetGlowObject();
    if (!target) {
        shown = "the hint showed nothing in " + TopName(window);
        return 0;
    }
    int clicks = 1;
    qe::CSceneObject* item = hint.GetInventoryGlowObject();
    if (item && window.GetCursorItem().GetObject() != item) {
        const int cell = hint.GetHintedCell();
        hands.MoveTo(CPoint(512, 767));
        hands.Wait(kInventorySlideMs);
        const kt::core::CVector2 at = window.GetInventory().GetCellScreenPosition(cell);
        hands.Click(CPoint(at), std::string("the glowing cell's ") + item->GetPath().GetText());
        ++clicks;
        if (window.GetCursorItem().GetObject() != item) {
            stuck = std::string("a click on the glowing cell did not put ") + item->GetPath().GetText() +
                    " on the pointer";
            return clicks;
        }
    }
    // The glow goes when the scene changes; what it marked is still the target.
    if (window.GetHud().GetHintButton().GetTargetGlowObject() == target || target->IsClickable()) {
        hands.Click(PointOnObject(window, *target), std::string("the glowing ") + target->GetPath().GetText());
        ++clicks;
    }
    return clicks;
}

// The longest wait with nothing to click that is no sign of being stuck.
int WaitBudget(CGameWindow& window)
{
    int ms = window.GetHud().GetHintButton().GetRechargeTime();
    if (const CMinigame* puzzle = OpenPuzzle(window); puzzle && puzzle->HasSkipTime())
        ms = std::max(ms, puzzle->GetSkipPanel().GetSkipTime());
    return ms + kSettleMs;
}

} // namespace

bool HasLevelEnded(CGameWindow& window, const std::string& levelName)
{
    return !window.GetLevel() || levelName != window.GetLevel()->GetName().GetText() || window.IsLevelComplete();
}

SFollowed FollowHintToLevelEnd(CGameWindow& window, IPlayerHands& hands, int maxSteps)
{
    SFollowed followed;
    const std::string level = window.GetLevel() ? window.GetLevel()->GetName().GetText() : "";
    // Waited since the last click that did something (a hint that showed nothing did not),
    // and what the hint showed last.
    int waited = 0;
    std::string shown;
    while (!hands.HasFailed()) {
        if (HasLevelEnded(window, level)) {
            followed.Ended = true;
            return followed;
        }
        if (followed.Steps >= maxSteps) {
            followed.Stuck = "not ended after " + std::to_string(followed.Steps) + " clicks, in " + TopName(window);
            return followed;
        }
        if (waited > WaitBudget(window)) {
            followed.Stuck = "nothing more to do for " + std::to_string(waited) + " ms after " +
                             std::to_string(followed.Steps) + " clicks, in " + TopName(window) +
                             (shown.empty() ? "" : "; " + shown);
            return followed;
        }
        if (AnswerWhatWaits(window, hands)) {
            ++followed.Steps;
            waited = 0;
            continue;
        }
        // A puzzle without a Skip takes the hint away: the player reads its clue instead.
        if (const EClueStep clue = PlayByTheClue(window, hands, followed.Stuck); clue != EClueStep::NoClue) {
            if (clue == EClueStep::Stuck)
                return followed;
            ++followed.Steps;
            waited = 0;
            continue;
        }
        shown.clear();
        const int clicks = FollowOneHint(window, hands, followed.Stuck, shown);
        followed.Steps += clicks;
        if (!followed.Stuck.empty())
            return followed;
        if (clicks == 0) {
            hands.Wait(kLookAgainMs);
            waited += kLookAgainMs;
        } else {
            waited = 0;
        }
    }
    return followed;
}

} // namespace game::test
