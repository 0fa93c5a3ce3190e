/*
 * Runs a board on which clicks slide coloured levers between slots until the lamps are lit. Init
 * ties pictures, click areas, positions and routes to the slots; after that a single phase decides
 * what input is accepted and what Update does. A click in PhaseIdle selects a lever or starts a
 * move, and Update then advances one shared timer through selecting, moving and lighting before
 * going back to idle or finishing. Skip branches off into a fade that ends with the levers at
 * their lamps, while Render draws the incoming copies. Slots point into m_Levers, so a move
 * reassigns pointers and copies no lever.
 */
#include "game/minigames/puzzles/SwitchboardMinigame.h"

#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/puzzles/PuzzleSupport.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr int kTaskText = 280;
const char* const kClickSound = "minigame_switchboard_click";
// The index is the colour number, so kNoColour must never be used here. The names are also image
// names: colour 0 is looked up as "red" for a lever or lamp and as "red_light" for the lever's
// glow.
const char* const kColourNames[CSwitchboardMinigame::kColourCount] = {"red", "blue", "green"};

// Pictures stay null when BindObjects finds no group for them, hence the check.
void PlaceAt(qe::CImageObject* image, const kt::core::CVector2& position)
{
    if (image)
        image->SetPosition(position.X, position.Y);
}

// A missing picture counts as hidden, so UpdateSkipFade leaves it alone.
bool IsHidden(const qe::CImageObject* image)
{
    return !image || image->HasStateFlags(qe::CSceneObject::StateHidden);
}

} // namespace

CSwitchboardMinigame::CSwitchboardMinigame()
{
    SetTaskText(kTaskText);
}

void CSwitchboardMinigame::Init()
{
    RunBlockCommands();
    BindObjects();
    const needs::SSwitchboardArguments arguments = ReadPuzzleArguments(*this, needs::ReadSwitchboardArguments);
    for (size_t k = 0; k < m_Slots.size(); ++k)
        m_Slots[k].Reachable = arguments.Reaches[k];
    CParameterCursor parameters(GetParameters(), GetParameterCount());
    while (const qe::scripts::SNamePair* parameter = parameters.Next()) {
        const char* name = parameter->Name.GetText();
        const bool positions = std::strstr(name, "_pos") != nullptr;
        if (positions || std::strstr(name, "_available")) {
            // A run is one parameter plus the eight after it, and only the first one's name is
            // tested. With five left, the error is logged, those five are consumed and six slots
            // get positions; the last three keep what they had.
            const int following = std::min(kSlotCount - 1, parameters.GetRemaining());
            if (following < kSlotCount - 1)
                LogPuzzleError(*this, "'%s' needs %d more parameters after it, %d are left", name, kSlotCount - 1,
                               following);
            if (following > 0)
                parameters.TakeFollowing(following);
            if (positions) // the tracks are read above
                ReadPositions(parameter, following + 1);
        } else if (!ReadIntParameters(*this, *parameter,
                                      {{"after_skip_time", &m_AfterSkipTime},
                                       {"skip_fading_time", &m_SkipFadingTime},
                                       {"moving_time", &m_MovingTime},
                                       {"light_fading_time", &m_LightFadingTime}})) {
            ReadSkipParameter(name, parameter->Value.GetText());
        }
    }
}

// Sets the starting board: lever i, of colour i, in slot i, the lamps dark and the glows hidden.
// Without a scene it returns early and the slots hold no levers.
void CSwitchboardMinigame::BindObjects()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    qe::CGroupObject* areas = scene->GetGroup("areas");
    qe::CGroupObject* levers = scene->GetGroup("leverage");
    qe::CGroupObject* lamps = scene->GetGroup("lamps_light");
    for (int k = 1; k <= kSlotCount; ++k)
        m_Slots[static_cast<size_t>(k - 1)].Area = areas ? areas->GetArea(std::to_string(k).c_str()) : nullptr;
    for (int i = 0; i < kColourCount; ++i) {
        SLamp& lamp = m_Lamps[static_cast<size_t>(i)];
        lamp.Colour = kSwitchboardLampColours[i];
        // The last three slots, 6 to 8, belong to the lamps. The other six keep kNoColour, which
        // no lever has, so a lever arriving there can never count as home.
        m_Slots[static_cast<size_t>(6 + i)].TargetColour = lamp.Colour;
        lamp.Image = lamps ? lamps->GetImage(kColourNames[lamp.Colour]) : nullptr;
        Fade(lamp.Image, 0.0f);
        SLever& lever = m_Levers[static_cast<size_t>(i)];
        // Index and colour must stay equal: UpdateSkipFade and Render find a lever by using a
        // slot's target colour as the index into m_Levers.
        lever.Colour = i;
        lever.Image = levers ? levers->GetImage(kColourNames[i]) : nullptr;
        lever.Glow = levers ? levers->GetImage((std::string(kColourNames[i]) + "_light").c_str()) : nullptr;
        HideObject(lever.Glow);
        m_Slots[static_cast<size_t>(i)].Lever = &lever;
    }
    // A track shows only during a move: a game saved in one would restart with it lit.
    qe::CGroupObject* tracks = nullptr;
    if (scene->TryGetGroup("glow", tracks)) {
        for (qe::CSceneObject* track : tracks->GetChildren()) {
            // 11 is the length of "glow_track_", so this is a prefix test and other children of
            // the group are untouched.
            if (std::strncmp(track->GetName().GetText(), "glow_track_", 11) == 0)
                HideObject(track);
        }
    }
}

// The count must not exceed kSlotCount, which Init ensures by capping the run. The parameters are
// read as consecutive array elements, the k-th going to slot k.
void CSwitchboardMinigame::ReadPositions(const qe::scripts::SNamePair* first, int count)
{
    for (int k = 0; k < count; ++k) {
        SSlot& slot = m_Slots[static_cast<size_t>(k)];
        const char* name = first[k].Name.GetText();
        const std::vector<std::string> pieces = SplitText(first[k].Value.GetText(), " ");
        // "120 45" gives X 120 and Y 45, and further pieces are ignored. With fewer than two
        // pieces the slot keeps its position and the error is logged.
        if (pieces.size() >= 2) {
            ReadFloatParameter(pieces[0].c_str(), slot.Position.X, name, GetMinigameName());
            ReadFloatParameter(pieces[1].c_str(), slot.Position.Y, name, GetMinigameName());
        } else {
            LogPuzzleError(*this, "'%s' is no position", name);
        }
    }
}

int CSwitchboardMinigame::ColourIn(int slot) const
{
    const SLever* lever = m_Slots[static_cast<size_t>(slot)].Lever;
    return lever ? lever->Colour : kNoColour;
}

qe::CSceneObject* CSwitchboardMinigame::GetHintTarget(const char* item)
{
    (void)item;
    return m_Levers[0].Image;
}

// Does nothing once a skip is under way or the puzzle is done, so the timer of the ending is not
// restarted.
void CSwitchboardMinigame::Skip()
{
    if (m_Phase == PhaseSkipFade || m_Phase == PhaseAfterSkip || m_Phase == PhaseDone)
        return;
    // UpdateMoving no longer runs after the phase changes, so a track lit by a move has to be put
    // out here.
    HideObject(m_Track);
    m_Track = nullptr;
    m_Phase = PhaseSkipFade;
    m_Timer = 0;
}

int CSwitchboardMinigame::SlotAt(const kt::core::CPoint& point) const
{
    for (int i = 0; i < kSlotCount; ++i) {
        const SSlot& slot = m_Slots[static_cast<size_t>(i)];
        // Finished slots take no more clicks, which keeps a lever at its lamp for good. An empty
        // m_Selected differs from every index, so without a selection no slot is left out on that
        // account.
        if (!slot.Done && m_Selected != i && Accepts(slot.Area, point))
            return i;
    }
    return -1;
}

bool CSwitchboardMinigame::Reaches(int from, int to) const
{
    const std::vector<int>& reachable = m_Slots[static_cast<size_t>(from)].Reachable;
    return std::find(reachable.begin(), reachable.end(), to) != reachable.end();
}

void CSwitchboardMinigame::Select(int slot)
{
    m_Phase = PhaseSelecting;
    m_Timer = 0;
    // m_Selected, when set, names a slot that holds a lever, so Lever can be followed unchecked.
    // The old glow is kept aside because m_Selected is about to be overwritten while that glow
    // still has to fade out.
    if (m_Selected)
        m_FadingGlow = m_Slots[static_cast<size_t>(*m_Selected)].Lever->Glow;
    m_Selected = slot;
    ShowFaded(m_Slots[static_cast<size_t>(slot)].Lever->Glow, 0.0f);
}

// Every check comes before the first change, so a refused move leaves the selection and the idle
// phase as they were.
bool CSwitchboardMinigame::StartMove(int destination)
{
    if (!m_Selected || !Reaches(*m_Selected, destination))
        return false;
    std::array<bool, kSlotCount> holds{};
    for (int i = 0; i < kSlotCount; ++i)
        holds[static_cast<size_t>(i)] = m_Slots[static_cast<size_t>(i)].Lever != nullptr;
    // The blocking rule and the track names count slots from 1, while holds is indexed from 0.
    const int from = *m_Selected + 1;
    const int to = destination + 1;
    if (IsSwitchboardMoveBlocked(from, to, holds))
        return false;
    m_Phase = PhaseMoving;
    m_Timer = 0;
    m_TrackTimer = 0;
    m_Destination = destination;
    if (const qe::CScene* scene = GetScene()) {
        qe::CGroupObject* glow = scene->GetGroup("glow");
        // One picture serves a track in both directions. Moving from slot 0 to slot 3 tries
        // "glow_track_14" first and then "glow_track_41".
        const std::string forward = "glow_track_" + std::to_string(from) + std::to_string(to);
        const std::string backward = "glow_track_" + std::to_string(to) + std::to_string(from);
        if (glow && !glow->TryGetImage(forward.c_str(), m_Track))
            m_Track = glow->GetImage(backward.c_str());
        ShowFaded(m_Track, 0.0f);
    }
    // Skipping stays off until the lever has settled in an ordinary slot or its lamp has finished
    // lighting.
    SetSkipEnabled(false);
    PlaySound(kClickSound);
    return true;
}

bool CSwitchboardMinigame::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    const int slot = SlotAt(point);
    if (slot < 0)
        return false;
    // A slot with a lever is always a new selection; an empty one can only be the destination of
    // the lever selected before.
    if (m_Slots[static_cast<size_t>(slot)].Lever)
        Select(slot);
    else
        StartMove(slot);
    return false;
}

bool CSwitchboardMinigame::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_Phase != PhaseIdle)
        return false;
    const int slot = SlotAt(point);
    // The blocking rule is not asked here: a blocked slot still looks reachable.
    if (slot < 0 || !(m_Slots[static_cast<size_t>(slot)].Lever || (m_Selected && Reaches(*m_Selected, slot))))
        return false;
    ShowHandCursor();
    return true;
}

void CSwitchboardMinigame::UpdateSelecting(int dt)
{
    m_Timer += dt;
    // Cross-fades the two glows: with a fading time of 400 and 100 elapsed, the new glow is at
    // 0.25 and the old one at 0.75.
    const float c = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_LightFadingTime));
    Fade(m_FadingGlow, 1.0f - c);
    if (m_Selected)
        Fade(m_Slots[static_cast<size_t>(*m_Selected)].Lever->Glow, c);
    if (m_Timer < m_LightFadingTime)
        return;
    HideObject(m_FadingGlow);
    m_FadingGlow = nullptr;
    m_Timer = 0;
    m_Phase = PhaseIdle;
}

void CSwitchboardMinigame::UpdateMoving(int dt)
{
    m_Timer += dt;
    m_TrackTimer += dt;
    // The track fades in over the first third of the move and out over the last.
    const float third = static_cast<float>(m_MovingTime / 3);
    // m_TrackTimer is reset on each frame of the middle third, so the fade-out counts from there
    // and not from the start. With a moving time of 900 and the last reset at 600, a timer of 750
    // gives 150 of 300, an alpha of 0.5.
    if (m_Timer < m_MovingTime / 3)
        Fade(m_Track, Fraction(static_cast<float>(m_TrackTimer), third));
    else if (m_Timer > 2 * m_MovingTime / 3)
        Fade(m_Track, 1.0f - Fraction(static_cast<float>(m_TrackTimer), third));
    else
        m_TrackTimer = 0;
    SSlot& from = m_Slots[static_cast<size_t>(*m_Selected)];
    SSlot& to = m_Slots[static_cast<size_t>(*m_Destination)];
    SLever& lever = *from.Lever;
    // Clamped: the last frame passes the moving time and must not carry the lever past.
    const float f = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_MovingTime));
    const kt::core::CVector2 at(from.Position.X + (to.Position.X - from.Position.X) * f,
                                from.Position.Y + (to.Position.Y - from.Position.Y) * f);
    PlaceAt(lever.Image, at);
    PlaceAt(lever.Glow, at);
    if (m_Timer < m_MovingTime)
        return;
    m_Timer = 0;
    m_TrackTimer = 0;
    HideObject(m_Track);
    m_Track = nullptr;
    // The reference lever is bound to the lever itself, not to the slot's pointer, so it stays
    // usable after from.Lever is cleared.
    to.Lever = &lever;
    to.Position = at;
    from.Lever = nullptr;
    if (lever.Colour == to.TargetColour) {
        to.Done = true;
        // The lever is home and can't be selected again, but m_Destination is kept because
        // UpdateLighting needs it to find the slot.
        m_Selected.reset();
        m_Phase = PhaseLighting;
    } else {
        m_Phase = PhaseIdle;
        // The lever stays selected in its new slot, so the next click on a free slot can move it
        // on.
        m_Selected = m_Destination;
        m_Destination.reset();
        SetSkipEnabled(true);
    }
    PlaySound(kClickSound);
}

void CSwitchboardMinigame::UpdateLighting(int dt)
{
    m_Timer += dt;
    const float c = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_LightFadingTime));
    const SSlot& slot = m_Slots[static_cast<size_t>(*m_Destination)];
    Fade(slot.Lever->Glow, 1.0f - c);
    // The lamp is found by colour, as its index in m_Lamps differs from its slot's index.
    auto lamp = std::find_if(m_Lamps.begin(), m_Lamps.end(),
                             [&slot](const SLamp& candidate) { return candidate.Colour == slot.TargetColour; });
    if (lamp != m_Lamps.end()) {
        Fade(lamp->Image, c);
        lamp->Lit = true;
    }
    if (m_Timer < m_LightFadingTime)
        return;
    m_Timer = 0;
    m_Destination.reset();
    // Finishing waits for the fade to end, so the last lamp is fully bright first. Otherwise play
    // and skipping are allowed again.
    if (std::all_of(m_Lamps.begin(), m_Lamps.end(), [](const SLamp& each) { return each.Lit; })) {
        Finish();
    } else {
        m_Phase = PhaseIdle;
        SetSkipEnabled(true);
    }
}

// Levers not yet home fade out where they stand while unlit lamps come on. Their pictures can't be
// in two places at once, so Render draws them appearing at the lamps until the fade ends.
void CSwitchboardMinigame::UpdateSkipFade(int dt)
{
    m_Timer += dt;
    const float a = Fraction(static_cast<float>(m_Timer), static_cast<float>(m_SkipFadingTime));
    for (SSlot& slot : m_Slots) {
        if (!slot.Lever)
            continue;
        // A lever already home stays put; only its glow, which UpdateLighting faded out, comes
        // back.
        if (slot.Done) {
            ShowFaded(slot.Lever->Glow, a);
        } else {
            Fade(slot.Lever->Image, 1.0f - a);
            if (!IsHidden(slot.Lever->Glow))
                Fade(slot.Lever->Glow, 1.0f - a);
        }
    }
    for (SLamp& lamp : m_Lamps) {
        if (!lamp.Lit)
            Fade(lamp.Image, a);
    }
    if (m_Timer < m_SkipFadingTime)
        return;
    // The fade is over and Render stops drawing, so the real pictures take over at full strength
    // exactly where the copies were.
    for (SSlot& slot : m_Slots) {
        if (slot.Done || slot.TargetColour == kNoColour)
            continue;
        SLever& lever = m_Levers[static_cast<size_t>(slot.TargetColour)];
        slot.Lever = &lever;
        Fade(lever.Image, 1.0f);
        PlaceAt(lever.Image, slot.Position);
        ShowFaded(lever.Glow, 1.0f);
        PlaceAt(lever.Glow, slot.Position);
    }
    m_Phase = PhaseAfterSkip;
    m_Timer = 0;
}

void CSwitchboardMinigame::Finish()
{
    m_Phase = PhaseDone;
    m_Timer = 0;
    Complete();
}

void CSwitchboardMinigame::Update()
{
    const int dt = PuzzleFrameTime();
    switch (m_Phase) {
    case PhaseSelecting:
        UpdateSelecting(dt);
        break;
    case PhaseMoving:
        UpdateMoving(dt);
        break;
    case PhaseLighting:
        UpdateLighting(dt);
        break;
    case PhaseSkipFade:
        UpdateSkipFade(dt);
        break;
    case PhaseAfterSkip:
        // Leaves the solved board on view for m_AfterSkipTime before completing.
        m_Timer += dt;
        if (m_Timer >= m_AfterSkipTime)
            Finish();
        break;
    case PhaseIdle:
    case PhaseDone:
        break;
    }
}

void CSwitchboardMinigame::Render(kt::graphics::CRenderer& renderer)
{
    if (m_Phase != PhaseSkipFade)
        return;
    // Uses the same timer as UpdateSkipFade, so the copies appear at the rate the originals
    // vanish. Halfway, 127.5 is cut to 127.
    const int alpha = static_cast<int>(Fraction(static_cast<float>(m_Timer), static_cast<float>(m_SkipFadingTime)) * 255.0f);
    // The levers' glows first, then the levers over them, each at its lamp's slot.
    for (const bool glows : {true, false}) {
        for (const SSlot& slot : m_Slots) {
            if (slot.Done || slot.TargetColour == kNoColour)
                continue;
            const SLever& lever = m_Levers[static_cast<size_t>(slot.TargetColour)];
            const qe::CImageObject* picture = glows ? lever.Glow : lever.Image;
            if (picture)
                DrawPicture(renderer, picture->GetImage(), slot.Position, alpha);
        }
    }
}

} // namespace game
