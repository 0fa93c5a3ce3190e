/*
 * Runs the coin swap as a chain of states that Update moves along. OnMouseDown picks two slots and
 * starts a pause, the slide follows, and FinishSwap exchanges the coins in the slot records and
 * either solves the puzzle or waits for the next click. Skip leads instead through a cross-fade,
 * drawn partly by Render, and a short hold. The timed states share m_Timer, and m_Selected and
 * m_Second must both hold a slot from the pause until FinishSwap clears them.
 */
#include "game/minigames/puzzles/FrontDoorMinigame.h"

#include "core/diag/Log.h"
#include "core/text/WholeNumber.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

constexpr int kTaskText = 279;
constexpr float kPauseMs = 200.0f;
constexpr float kSlideMs = 600.0f;
constexpr float kSkipFadeMs = 1500.0f;
constexpr float kSkippedMs = 500.0f;

// A null object is passed over, so a coin without a picture can still change slots.
void PlaceAt(qe::CSceneObject* object, const kt::core::CVector2& position)
{
    if (object)
        object->SetPosition(position.X, position.Y);
}

} // namespace

CFrontDoorMinigame::CFrontDoorMinigame()
{
    SetTaskText(kTaskText);
}

void CFrontDoorMinigame::Init()
{
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* coins = scene->GetGroup("coins");
        qe::CGroupObject* lights = scene->GetGroup("backlights");
        for (int i = 0; i < kSlotCount; ++i) {
            const std::string number = std::to_string(i + 1);
            SCoin& coin = m_Coins[static_cast<size_t>(i)];
            // Coin i starts in slot i, and its Id equals its index. The slot takes its resting
            // position from the coin's picture, so this has to be read before any coin moves.
            coin.Id = i;
            coin.Image = coins ? coins->GetImage(("coin_" + number).c_str()) : nullptr;
            coin.Lit = lights ? lights->GetImage(("backlight_" + number).c_str()) : nullptr;
            HideObject(coin.Lit);
            SSlot& slot = m_Slots[static_cast<size_t>(i)];
            slot.Coin = i;
            slot.Position = PositionOf(coin.Image);
            slot.Area = scene->GetArea(("slot_" + number).c_str());
        }
    }
    const needs::SFrontDoorArguments arguments = ReadPuzzleArguments(*this, needs::ReadFrontDoorArguments);
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        m_Slots[i].Target = arguments.Targets[i];
        m_Slots[i].Neighbours = arguments.Neighbours[i];
    }
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        // This branch and the next keep names that are already read from falling through to
        // ReadSkipParameter.
        if (std::strcmp(name, "final_coins_order") == 0) {
            // read above
        } else if (std::strstr(name, "_nearby")) {
            // Read above, with the next five.
            parameters.TakeFollowing(kSlotCount - 1);
        } else if (std::strcmp(name, "move_coins_sound") == 0) {
            m_MoveSound = value;
        } else if (std::strcmp(name, "open_door_sound") == 0) {
            m_DoorSound = value;
        } else {
            ReadSkipParameter(name, value);
        }
    }
    // A coin that starts in its slot counts from the start.
    for (SSlot& slot : m_Slots)
        UpdateCorrect(slot);
}

qe::CSceneObject* CFrontDoorMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Coins[0].Image;
}

void CFrontDoorMinigame::UpdateCorrect(SSlot& slot)
{
    // A slot whose target is coin 2 is correct only while it holds the coin with Id 2. Call this
    // after each change of Coin or Target, because AllCorrect reads just the stored flag.
    slot.Correct = slot.Target == m_Coins[static_cast<size_t>(slot.Coin)].Id;
}

bool CFrontDoorMinigame::AllCorrect() const
{
    return std::all_of(m_Slots.begin(), m_Slots.end(), [](const SSlot& slot) { return slot.Correct; });
}

void CFrontDoorMinigame::Solve()
{
    m_State = StateSolved;
    Complete();
}

void CFrontDoorMinigame::Skip()
{
    if (m_State == StateSkipping || m_State == StateSkipped || m_State == StateSolved)
        return;
    m_State = StateSkipping;
    // Notes which correct coins are already lit, as the selected one is, so that the fade leaves
    // their light alone instead of starting it again from nothing.
    for (SSlot& slot : m_Slots)
        slot.Keep = slot.Correct && IsShown(m_Coins[static_cast<size_t>(slot.Coin)].Lit);
}

void CFrontDoorMinigame::Update()
{
    const int dt = PuzzleFrameTime();
    switch (m_State) {
    case StateWaiting:
        // Data that starts solved opens the door at once.
        if (AllCorrect()) {
            PlaySound(m_DoorSound.c_str());
            Solve();
        }
        break;
    case StatePause:
        m_Timer += static_cast<float>(dt);
        if (m_Timer >= kPauseMs) {
            m_Timer = 0.0f;
            m_State = StateSliding;
            // The slide moves only the coin pictures, so the lights go out first; otherwise they
            // would stay behind over the old slots. FinishSwap moves them to their coins.
            HideObject(CoinOf(*m_Selected).Lit);
            HideObject(CoinOf(*m_Second).Lit);
            PlaySound(m_MoveSound.c_str());
        }
        break;
    case StateSliding:
        UpdateSliding(dt);
        break;
    case StateSwapped:
        FinishSwap();
        break;
    case StateSkipping:
        UpdateSkipping(dt);
        break;
    case StateSkipped:
        m_Timer += static_cast<float>(dt);
        if (m_Timer >= kSkippedMs) {
            m_Timer = 0.0f;
            Solve();
        }
        break;
    default:
        break;
    }
}

// Moves both coins by the same share of the way between their slots, in opposite directions. With
// slots at X 100 and 300 and 150 of the 600 ms gone, the step is 50 and the coins stand at 150 and
// 250. The slot records stay unchanged meanwhile, so CoinOf still gives the coin that set out from
// each slot.
void CFrontDoorMinigame::UpdateSliding(int dt)
{
    m_Timer += static_cast<float>(dt);
    if (m_Timer > kSlideMs) {
        // Capping the time makes the last step a whole one, so each coin lands exactly on the
        // other's slot however long the frame was.
        m_Timer = kSlideMs;
        m_State = StateSwapped;
    }
    const kt::core::CVector2 from = m_Slots[static_cast<size_t>(*m_Selected)].Position;
    const kt::core::CVector2 to = m_Slots[static_cast<size_t>(*m_Second)].Position;
    const float x = m_Timer / kSlideMs;
    const kt::core::CVector2 step((to.X - from.X) * x, (to.Y - from.Y) * x);
    m_PositionA = from + step;
    m_PositionB = to - step;
    PlaceAt(CoinOf(*m_Selected).Image, m_PositionA);
    PlaceAt(CoinOf(*m_Second).Image, m_PositionB);
}

void CFrontDoorMinigame::FinishSwap()
{
    SSlot& first = m_Slots[static_cast<size_t>(*m_Selected)];
    SSlot& second = m_Slots[static_cast<size_t>(*m_Second)];
    // Must come before the loop, which moves the lights and checks the slots by the coins they now
    // hold.
    std::swap(first.Coin, second.Coin);
    for (SSlot* slot : {&first, &second}) {
        SCoin& coin = m_Coins[static_cast<size_t>(slot->Coin)];
        PlaceAt(coin.Lit, PositionOf(coin.Image));
        UpdateCorrect(*slot);
    }
    m_Selected.reset();
    m_Second.reset();
    m_PositionA = m_PositionB = kt::core::CVector2();
    m_Timer = 0.0f;
    if (AllCorrect()) {
        PlaySound(m_DoorSound.c_str());
        Solve();
    } else {
        m_State = StateWaiting;
        // Skipping was turned off when the second slot was chosen. It comes back only if the
        // puzzle goes on.
        SetSkipEnabled(true);
    }
}

void CFrontDoorMinigame::UpdateSkipping(int dt)
{
    m_Timer += static_cast<float>(dt);
    const float t = Fraction(m_Timer, kSkipFadeMs);
    for (SSlot& slot : m_Slots) {
        if (slot.Correct && slot.Keep)
            continue;
        SCoin& coin = m_Coins[static_cast<size_t>(slot.Coin)];
        // A coin already in its slot stays: only its light comes up. A wrong one fades out
        // while Render fades the slot's own coin in over it.
        if (slot.Correct) {
            ShowFaded(coin.Lit, t);
            continue;
        }
        if (IsShown(coin.Lit))
            Fade(coin.Lit, 1.0f - t);
        Fade(coin.Image, 1.0f - t);
    }
    if (m_Timer < kSkipFadeMs)
        return;
    m_Timer = 0.0f;
    // The new coins were so far only drawn by Render. Now the coin objects themselves move to
    // their target slots and return to full strength, since those in wrong slots have just been
    // faded out.
    for (SSlot& slot : m_Slots) {
        // A slot whose target names no coin keeps what it holds.
        if (slot.Target >= 0 && slot.Target < kSlotCount)
            slot.Coin = slot.Target;
        // The door ends on its solved picture: every coin in its own slot, lit.
        SCoin& coin = m_Coins[static_cast<size_t>(slot.Coin)];
        PlaceAt(coin.Image, slot.Position);
        Fade(coin.Image, 1.0f);
        PlaceAt(coin.Lit, slot.Position);
        ShowFaded(coin.Lit, 1.0f);
        slot.Correct = true;
    }
    m_State = StateSkipped;
}

// Draws the coin each wrong slot should hold while the old one fades out. The coin's own object
// can't do this, as it may still be fading in another slot: with coins 0 and 1 exchanged, each is
// seen in two places at once. Halfway, at 750 ms, alpha is 750 * 255 / 1500, cut to 127.
void CFrontDoorMinigame::Render(kt::graphics::CRenderer& renderer)
{
    if (m_State != StateSkipping)
        return;
    const int alpha = static_cast<int>(m_Timer * 255.0f / kSkipFadeMs);
    for (const SSlot& slot : m_Slots) {
        if (slot.Correct || slot.Target < 0 || slot.Target >= kSlotCount)
            continue;
        const SCoin& coin = m_Coins[static_cast<size_t>(slot.Target)];
        for (const qe::CImageObject* picture : {coin.Lit, coin.Image})
            DrawPicture(renderer, picture ? picture->GetImage() : nullptr, slot.Position, std::min(alpha, 255));
    }
}

void CFrontDoorMinigame::Select(int slot)
{
    m_Selected = slot;
    m_PositionA = PositionOf(CoinOf(slot).Image);
    ShowObject(CoinOf(slot).Lit);
}

// Takes clicks only in StateWaiting, so a swap under way can't have its slots changed. The first
// click selects; a second on a neighbour starts the swap, and one on a slot further off moves the
// selection there.
bool CFrontDoorMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    int clicked = -1;
    for (int i = 0; i < kSlotCount && clicked < 0; ++i) {
        if (Accepts(m_Slots[static_cast<size_t>(i)].Area, point))
            clicked = i;
    }
    if (clicked < 0)
        return false;
    if (!m_Selected) {
        Select(clicked);
    } else if (clicked == *m_Selected) {
        // Keeps its selection.
    } else if (const std::vector<int>& near = m_Slots[static_cast<size_t>(*m_Selected)].Neighbours;
               std::find(near.begin(), near.end(), clicked) != near.end()) {
        m_Second = clicked;
        m_PositionB = PositionOf(CoinOf(clicked).Image);
        m_State = StatePause;
        SetSkipEnabled(false);
        ShowObject(CoinOf(clicked).Lit);
    } else {
        HideObject(CoinOf(*m_Selected).Lit);
        Select(clicked);
    }
    return true;
}

bool CFrontDoorMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_State != StateWaiting)
        return false;
    for (const SSlot& slot : m_Slots) {
        if (Accepts(slot.Area, point)) {
            ShowHandCursor();
            return true;
        }
    }
    return false;
}

} // namespace game
