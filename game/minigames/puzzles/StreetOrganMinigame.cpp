/*
 * Plays a small tale by day and night as an ordered list of rules, where a press runs the first
 * rule whose condition holds. Conditions look at what is visible, what is under the pointer and
 * what the cursor carries, so the pictures themselves are the progress. Actions show, hide, take
 * or release props, speak a line, or queue fades that Update plays one after another. The ending
 * sets m_Finishing, and Update completes the puzzle when the queue has run out. Props must be
 * bound before the rules or FollowPictures can look at them.
 */
#include "game/minigames/puzzles/StreetOrganMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// The texts the replica window gives.
constexpr int kBearInTheWay = 255;
constexpr int kBuildTheBridge = 256;
constexpr int kOwlGuardsTheSword = 257;
constexpr int kArmThePrince = 258;
constexpr int kTakeTheSword = 259;
constexpr int kTaskText = 287;
// Rules after which the hand shows (1-based).
constexpr int kActingRules[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16, 18, 20, 21};

} // namespace

CStreetOrganMinigame::CStreetOrganMinigame()
{
    SetTaskText(kTaskText);
}

void CStreetOrganMinigame::Init()
{
    RunBlockCommands();
    BindProps();
    BuildRules();
    // This reads and changes pictures through the pairs, so it has to come after BindProps.
    FollowPictures();
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const char* value = parameter->Value.GetText();
        if (!ReadSkipParameter(name, value))
            ReadPrevSceneParameter(name, value);
    }
}

// Nothing is saved but the pictures, and they tell how far the story got: the time of
// day is the background shown, a click area is open only while its step is still ahead,
// a prop carried when the game was saved is back in its place, and a walk or the ending
// cut short by the save is finished.
void CStreetOrganMinigame::FollowPictures()
{
    // The time of day is settled first, because the checks below look at the picture of the
    // current time.
    m_IsDay = !IsShown(m_Backgrounds.Night);
    // These markers show while the prince is carried, and nothing is carried at this point.
    for (const SPair* marker : {&m_Point2, &m_Point4})
        Hide(*marker);
    if (Visible(m_Bear)) {
        // Until the bear is chased off the torch's steps start over from the flare, unless
        // the torch burns in the fireplace already.
        for (const SPair* shown : {&m_BearArea, &m_FireplaceArea})
            Show(*shown);
        if (!Visible(m_AlightTorch)) {
            Show(m_Flare);
            Show(m_TorchArea);
        }
        for (const SPair* ahead : {&m_Point1, &m_Point1Area})
            Hide(*ahead);
    } else {
        for (const SPair* done : {&m_BearArea, &m_FireplaceArea, &m_TorchArea})
            Hide(*done);
    }
    // With the bear gone, point_1_area is closed by the rule that starts the walk to the bridge.
    // The prince still at the start then means that walk was cut short, so he is put at its end.
    if (Visible(m_PrinceAtStart) && !Visible(m_Bear) && !Visible(m_Point1Area)) {
        Hide(m_PrinceAtStart);
        Show(m_PrinceAtBridge);
    }
    const bool bridgeBuilt = Visible(m_Bridge2);
    if (Visible(m_PrinceAtBridge) && !bridgeBuilt) {
        // The bridge takes two boards, so those laid and those lying must come to 2. If board_1 is
        // laid and board_2 was on the cursor, laid is 1 and lying 0: board_1 is shown again, lying
        // becomes 1, and board_2 stays hidden. Which board comes back does not matter, as the
        // bridge accepts either.
        const int laid = Visible(m_Bridge1) ? 1 : 0;
        int lying = (Visible(m_Board1) ? 1 : 0) + (Visible(m_Board2) ? 1 : 0);
        for (const auto& [board, area] : {std::pair{&m_Board1, &m_BoardArea1}, std::pair{&m_Board2, &m_BoardArea2}}) {
            if (!Visible(*board) && laid + lying < 2) {
                Show(*board);
                Show(*area);
                ++lying;
            }
        }
    }
    if (Visible(m_PrinceAtBridge) && !bridgeBuilt)
        Show(m_BridgeArea);
    else
        Hide(m_BridgeArea);
    const bool princeShown = Visible(m_PrinceAtStart) || Visible(m_PrinceAtBridge) || Visible(m_PrinceAtSword) ||
                             Visible(m_PrinceAtSwordWithSword) || Visible(m_PrinceAtTower) ||
                             Visible(m_PrinceWithPrincess);
    // Picking the prince up hides his picture, so a finished bridge with no prince in sight means
    // he was on the cursor. The gate goes with the cannon shot, before the second carry, and so
    // tells the two carries apart.
    if (!princeShown && bridgeBuilt) {
        // Carried over the bridge or to the tower when the game was saved.
        const bool toTower = !Visible(m_Gate);
        // He returns to where that carry began, with the area to pick him up open and the area he
        // was bound for closed.
        Show(toTower ? m_PrinceAtSwordWithSword : m_PrinceAtBridge);
        Show(toTower ? m_Point2Area : m_Point1Area);
        Hide(toTower ? m_Point4Area : m_Point2Area);
    }
    // The prince still unarmed and no sword in the scene: it was on the cursor, so it goes back.
    if (Visible(m_PrinceAtSword) && !Visible(m_Sword)) {
        Show(m_Sword);
        Show(m_AreaSword);
    }
    if (Visible(m_PrinceAtSwordWithSword) && Visible(m_Gate))
        Show(m_CannonArea);
    else
        Hide(m_CannonArea);
    // The ending had begun, so its last picture is shown at once. With no fades queued, Update
    // completes the puzzle on its next run.
    if (Visible(m_PrinceAtTower) || Visible(m_PrinceWithPrincess)) {
        for (const SPair* gone : {&m_PrinceAtTower, &m_Princess, &m_Witch})
            Hide(*gone);
        Show(m_PrinceWithPrincess);
        m_Finishing = true;
        SetCloseButtonFrame(0);
    }
}

// A prop that looks the same by day and night has one object in both halves of its pair, which
// ToggleDay then leaves alone. The others are looked up by suffix: "bear" gives "bear_day" and
// "bear_night". An object that is not found leaves a null, which the helpers below treat as
// hidden.
void CStreetOrganMinigame::BindProps()
{
    auto single = [this](const char* name) {
        qe::CSceneObject* object = FindPuzzleObject(*this, name);
        return SPair{object, object};
    };
    auto area = [this](const char* name) {
        qe::CSceneObject* object = GetScene() ? GetScene()->GetArea(name) : nullptr;
        return SPair{object, object};
    };
    auto pair = [this](const char* name) {
        const std::string prop = name;
        return SPair{FindPuzzleObject(*this, (prop + "_day").c_str()), FindPuzzleObject(*this, (prop + "_night").c_str())};
    };
    m_Bear = pair("bear");
    m_BearArea = single("bear_area");
    m_Flare = pair("flare");
    m_FireplaceArea = single("fireplace_area");
    m_Torch = single("torch");
    m_AlightTorch = single("alight_torch");
    m_TorchArea = single("torch_area");
    m_AlightTorchCursor = single("alight_torch_cursor");
    m_Board1 = pair("board_1");
    m_BoardArea1 = single("board_area_1");
    m_Board2 = pair("board_2");
    m_BoardArea2 = single("board_area_2");
    m_Bridge1 = pair("bridge_1");
    m_Bridge2 = pair("bridge_2");
    m_BridgeArea = area("bridge_area");
    m_Gate = pair("gate");
    m_Cannon = pair("cannon");
    m_CannonArea = area("cannon_area");
    m_Sword = pair("sword");
    m_SwordCursor = single("sword_cursor");
    m_AreaSword = single("area_sword");
    m_Witch = pair("witch");
    m_Princess = pair("princess");
    m_PrinceWithPrincess = pair("prince_with_princess");
    m_AreaSun = single("area_sun");
    m_Backgrounds = SPair{FindPuzzleObject(*this, "day"), FindPuzzleObject(*this, "night")};
    m_PrinceAtStart = pair("prince_at_start");
    m_PrinceAtBridge = pair("prince_at_bridge");
    m_PrinceAtSword = pair("prince_at_sword");
    m_PrinceAtSwordWithSword = pair("prince_at_sword_with_sword");
    m_PrinceAtTower = pair("prince_at_tower");
    m_Point1 = single("point_1");
    m_Point1Area = area("point_1_area");
    m_Point2 = single("point_2");
    m_Point2Area = area("point_2_area");
    m_Point4 = single("point_4");
    m_Point4Area = area("point_4_area");
    m_Owl = pair("owl");
}

// Order matters, as the first rule that applies wins: steps stand before the spoken reminder that
// would otherwise catch the same press. While the bear stands, a press with an empty hand that
// fits no step reaches rule 6, which speaks; with the torch in hand it falls through to the last
// rule, which puts the torch back. Conditions also run on mouse moves, so they must change
// nothing.
void CStreetOrganMinigame::BuildRules()
{
    m_Rules = {
        {[this] { return Hit(m_AreaSun) && Empty(); },
         [this] {
             // Hide covers both halves of the pair, so the owl stays away when day comes back. The
             // rule wants an empty hand because Holds compares with the picture of the current
             // time, and a change while carrying could break the match.
             ToggleDay();
             if (Visible(m_PrinceAtSword) && Visible(m_Owl)) {
                 Hide(m_Owl);
                 PlaySound("owl");
                 Say(kTakeTheSword);
             }
         }},
        {[this] { return Hit(m_TorchArea) && Empty(); },
         [this] {
             // What is hidden with true is remembered: a press that fits no step brings it back,
             // while a step that succeeds forgets it.
             Take(m_Torch);
             Hide(m_Flare, true);
             Hide(m_TorchArea, true);
         }},
        {[this] { return Hit(m_FireplaceArea) && Holds(m_Torch); },
         [this] {
             Release(false);
             Show(m_AlightTorch);
         }},
        {[this] { return Hit(m_FireplaceArea) && Visible(m_AlightTorch); },
         [this] {
             Hide(m_AlightTorch, true);
             Hide(m_FireplaceArea, true);
             Take(m_AlightTorchCursor);
         }},
        {[this] { return Hit(m_BearArea) && Holds(m_AlightTorchCursor); },
         [this] {
             PlaySound("bear_roar");
             // The area closes at once though the bear is still fading; rule 7 looks at the area,
             // not at the bear.
             Hide(m_BearArea);
             Queue(m_Bear, false);
             Release(false);
             Show(m_Point1Area);
             Show(m_Point1);
             HideReplica();
         }},
        {[this] { return Visible(m_Bear) && Empty(); }, [this] { Say(kBearInTheWay); }},
        {[this] { return Hit(m_Point1Area) && !Visible(m_BearArea) && !Visible(m_Bridge2); },
         [this] {
             // point_1_area serves twice. Before the bridge is built it sends the prince there;
             // afterwards rule 12 uses it to pick him up, hence the test on bridge_2 in both.
             Hide(m_Point1Area);
             Hide(m_Point1);
             // Fades play in the order queued, so he is gone from the start before he appears at
             // the bridge.
             Queue(m_PrinceAtStart, false);
             Queue(m_PrinceAtBridge, true);
             for (const SPair* shown : {&m_Board1, &m_BoardArea1, &m_Board2, &m_BoardArea2, &m_BridgeArea})
                 Show(*shown);
             Say(kBuildTheBridge);
         }},
        {[this] { return Hit(m_BoardArea1) && Empty() && Visible(m_PrinceAtBridge); },
         [this] {
             Take(m_Board1);
             Hide(m_Board1, true);
             Hide(m_BoardArea1, true);
         }},
        {[this] { return Hit(m_BoardArea2) && Empty() && Visible(m_PrinceAtBridge); },
         [this] {
             Take(m_Board2);
             Hide(m_Board2, true);
             Hide(m_BoardArea2, true);
         }},
        {[this] { return Hit(m_BridgeArea) && (Holds(m_Board1) || Holds(m_Board2)); },
         [this] {
             Release(false);
             // The first board shows bridge_1 and leaves the area open for the second. The second
             // shows bridge_2, closes the area and reopens point_1_area for the carry.
             if (Visible(m_Bridge1)) {
                 Hide(m_BridgeArea);
                 Hide(m_Point1);
                 Show(m_Bridge2);
                 Show(m_Point1Area);
                 HideReplica();
             } else {
                 Show(m_Bridge1);
             }
         }},
        {[this] { return Visible(m_PrinceAtBridge) && !Visible(m_Bridge2) && Empty(); },
         [this] { Say(kBuildTheBridge); }},
        {[this] { return Hit(m_Point1Area) && Empty() && Visible(m_Bridge2); },
         [this] {
             Take(m_PrinceAtBridge);
             // Markers picks the marker by the prince who is visible, so it must run before his
             // picture is hidden. Rule 20 keeps the same order.
             Markers();
             Hide(m_PrinceAtBridge, true);
             Hide(m_Point1Area, true);
             Show(m_Point2Area);
         }},
        {[this] { return Hit(m_Point2Area) && Visible(m_Bridge2) && Holds(m_PrinceAtBridge); },
         [this] {
             Hide(m_Point2Area);
             Release(false);
             Show(m_PrinceAtSword);
             // By day the owl stays and the sword is out of reach until the sun is pressed; by
             // night it leaves at once.
             if (m_IsDay) {
                 Say(kOwlGuardsTheSword);
             } else {
                 Hide(m_Owl);
                 Say(kTakeTheSword);
             }
         }},
        {[this] { return Visible(m_PrinceAtSword) && Visible(m_Owl); }, [this] { Say(kOwlGuardsTheSword); }},
        {[this] { return Hit(m_AreaSword) && !Visible(m_Owl) && Visible(m_PrinceAtSword); },
         [this] {
             Hide(m_Sword, true);
             Hide(m_AreaSword, true);
             Take(m_SwordCursor);
         }},
        {[this] { return Hit(m_PrinceAtSword) && Holds(m_SwordCursor); },
         [this] {
             PlaySound("sword");
             Release(false);
             Hide(m_PrinceAtSword);
             Show(m_PrinceAtSwordWithSword);
             // The area closed on the prince's arrival opens again, now as the start of the second
             // carry. Rule 20 still waits until the gate is gone.
             Show(m_Point2Area);
             Show(m_CannonArea);
             Say(kArmThePrince);
         }},
        {[this] { return !Visible(m_Owl) && Visible(m_Sword) && Visible(m_PrinceAtSword) && Empty(); },
         [this] { Say(kTakeTheSword); }},
        {[this] { return Hit(m_CannonArea) && Visible(m_PrinceAtSwordWithSword); },
         [this] {
             PlaySound("cannon2");
             Hide(m_Gate);
             Hide(m_CannonArea);
             HideReplica();
         }},
        {[this] { return Visible(m_Gate) && Visible(m_PrinceAtSwordWithSword); }, [this] { Say(kArmThePrince); }},
        {[this] { return Hit(m_Point2Area) && Visible(m_PrinceAtSwordWithSword) && Empty() && !Visible(m_Gate); },
         [this] {
             Take(m_PrinceAtSwordWithSword);
             Show(m_Point4Area);
             Markers();
             Hide(m_PrinceAtSwordWithSword, true);
             Hide(m_Point2Area, true);
         }},
        {[this] { return Hit(m_Point4Area) && Holds(m_PrinceAtSwordWithSword); },
         [this] {
             // The tower picture and the princess fade out in turn, then the two fade in together.
             // m_Finishing holds completion back until those three fades are done.
             PlaySound("witch_hit");
             Release(false);
             Hide(m_PrinceAtSwordWithSword);
             Show(m_PrinceAtTower);
             Hide(m_Witch, true);
             Queue(m_PrinceAtTower, false);
             Queue(m_Princess, false);
             Queue(m_PrinceWithPrincess, true);
             m_Finishing = true;
             SetCloseButtonFrame(0);
         }},
        // Anything else puts back what was carried.
        {[] { return true; }, [this] { Release(true); }},
    };
    // These numbers are positions in the list above, so a rule added or moved there means
    // renumbering kActingRules. Left out are 6, 11, 14, 17 and 19, which just speak, and 22, which
    // puts things back.
    for (int rule : kActingRules)
        m_Rules[static_cast<size_t>(rule - 1)].Acting = true;
}

// A missing object counts as hidden, so a rule that needs it visible does not apply.
bool CStreetOrganMinigame::Visible(const SPair& pair) const
{
    const qe::CSceneObject* object = Current(pair);
    return object && !object->HasStateFlags(qe::CSceneObject::StateHidden);
}

// The point is that of the latest press or move, since both handlers store it before asking the
// rules.
bool CStreetOrganMinigame::Hit(const SPair& pair) const
{
    return Visible(pair) && Current(pair)->HitTest(m_PressPoint);
}

void CStreetOrganMinigame::Show(const SPair& pair) const
{
    ShowObject(Current(pair));
}

void CStreetOrganMinigame::Hide(const SPair& pair, bool remember)
{
    for (qe::CSceneObject* object : {pair.Day, pair.Night}) {
        if (object)
            object->AddStateFlags(qe::CSceneObject::StateHidden);
    }
    if (remember)
        m_Remembered.push_back(pair);
}

// The match is by name, not by pointer, and against the picture of the current time of day.
bool CStreetOrganMinigame::Holds(const SPair& pair) const
{
    const qe::CSceneObject* held = GetCursorObject();
    const qe::CSceneObject* object = Current(pair);
    return held && object && held->GetName() == object->GetName();
}

void CStreetOrganMinigame::Take(const SPair& pair) const
{
    if (qe::CSceneObject* object = Current(pair))
        TakeOnCursor(object, false);
}

void CStreetOrganMinigame::Markers() const
{
    if (Visible(m_PrinceAtBridge))
        Show(m_Point2);
    else if (Visible(m_PrinceAtSwordWithSword))
        Show(m_Point4);
}

// With restore the carry is undone and the remembered props show again; without it the step
// stands. The list is emptied either way, so a later release cannot bring back props from this
// carry.
void CStreetOrganMinigame::Release(bool restore)
{
    ReleaseCursor();
    if (restore) {
        for (const SPair& pair : m_Remembered)
            Show(pair);
    }
    m_Remembered.clear();
    HideObject(m_Point2.Day);
    HideObject(m_Point4.Day);
}

void CStreetOrganMinigame::Queue(const SPair& pair, bool fadeIn)
{
    qe::CSceneObject* object = Current(pair);
    // The opacity is set to its starting value now, before the fade's turn comes. A prop fading in
    // also stays hidden until then.
    Fade(object, fadeIn ? 0.0f : 1.0f);
    m_Queue.push_back(SFade{0, object, fadeIn, false});
}

void CStreetOrganMinigame::Say(int stringId)
{
    m_LastSaid = stringId;
    SayText(stringId);
}

// The other half takes over the hidden flag of the current one, then the current one is hidden. A
// visible bear_day thus becomes a visible bear_night, and a hidden one stays hidden. m_IsDay flips
// last, because Current depends on it throughout the loop.
void CStreetOrganMinigame::ToggleDay()
{
    for (SPair* pair : {&m_Backgrounds, &m_Bear, &m_Flare, &m_Torch, &m_Board1, &m_Board2, &m_Bridge1, &m_Bridge2,
                        &m_Gate, &m_Cannon, &m_Sword, &m_Witch, &m_Princess, &m_PrinceWithPrincess, &m_PrinceAtStart,
                        &m_PrinceAtBridge, &m_PrinceAtSword, &m_PrinceAtSwordWithSword, &m_PrinceAtTower, &m_Owl}) {
        qe::CSceneObject* current = Current(*pair);
        qe::CSceneObject* other = m_IsDay ? pair->Night : pair->Day;
        if (!current || !other || current == other)
            continue;
        if (current->HasStateFlags(qe::CSceneObject::StateHidden))
            other->AddStateFlags(qe::CSceneObject::StateHidden);
        else
            other->ClearStateFlags(qe::CSceneObject::StateHidden);
        current->AddStateFlags(qe::CSceneObject::StateHidden);
    }
    m_IsDay = !m_IsDay;
}

// The last rule applies to anything, so -1 comes back only while the list is empty.
int CStreetOrganMinigame::MatchingRule() const
{
    for (size_t i = 0; i < m_Rules.size(); ++i) {
        if (m_Rules[i].Applies())
            return static_cast<int>(i);
    }
    return -1;
}

qe::CSceneObject* CStreetOrganMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Owl.Day;
}

void CStreetOrganMinigame::Skip()
{
    HideReplica();
    Release(true);
    // The fades still queued end now: the puzzle is deleted before they could play.
    while (!m_Queue.empty())
        StepFade(kFadeMs);
    if (!IsCompleted())
        Complete();
}

void CStreetOrganMinigame::Deactivate()
{
    HideReplica();
    // A prop still on the cursor goes back into the scene before the base class deactivates.
    if (!Empty())
        Release(true);
    CMinigame::Deactivate();
}

bool CStreetOrganMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (IsBusy())
        return false;
    m_PressPoint = point;
    const int rule = MatchingRule();
    // Stored counting from 1, like kActingRules; 0 means no rule applied.
    m_LastRule = rule + 1;
    if (rule >= 0)
        m_Rules[static_cast<size_t>(rule)].Apply();
    return true;
}

bool CStreetOrganMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (IsBusy())
        return true;
    m_PressPoint = point;
    // A move just looks the rule up for the cursor and does not run its action.
    const int rule = MatchingRule();
    if (rule >= 0 && m_Rules[static_cast<size_t>(rule)].Acting)
        ShowHandCursor();
    return true;
}

// Steps the front fade alone, so the queue must not be empty. Time beyond the fade's end is
// dropped, not passed to the next one.
void CStreetOrganMinigame::StepFade(int dt)
{
    SFade& fade = m_Queue.front();
    if (fade.In && !fade.Started)
        ShowObject(fade.Object);
    fade.Started = true;
    fade.Elapsed += dt;
    if (fade.Elapsed < kFadeMs) {
        const float f = Fraction(static_cast<float>(fade.Elapsed), static_cast<float>(kFadeMs));
        Fade(fade.Object, fade.In ? f : 1.0f - f);
        return;
    }
    Fade(fade.Object, fade.In ? 1.0f : 0.0f);
    // A prop faded out is also flagged hidden, because the rules judge by that flag and not by
    // opacity.
    if (!fade.In && fade.Object)
        fade.Object->AddStateFlags(qe::CSceneObject::StateHidden);
    m_Queue.pop_front();
}

void CStreetOrganMinigame::Update()
{
    const qe::scripts::CMinigameBlock* block = GetBlock();
    if (IsCompleted() || (block && block->IsDone()))
        return;
    HideInventoryForced();
    if (!m_Queue.empty())
        StepFade(PuzzleFrameTime());
    // The queue is looked at again after the step, so the puzzle completes in the same update that
    // ends the last fade.
    if (m_Finishing && m_Queue.empty()) {
        Complete();
        SetSkipEnabled(false);
    }
}

} // namespace game
