/*
 * Runs a hidden-object search: it collects the scene's items by name, lists their labels on a
 * panel and lets the player click them away. A hit starts a flight from the object to its label,
 * and the item counts as found only when Update lands that flight. Items, strike clips and flights
 * are tied together by the item's index, so the three lists are rebuilt together. When all items
 * are found the reward is shown, and the next click completes the search and leaves the scene.
 * Init must build the items before a saved state is loaded, since the saved entries are matched to
 * them by position.
 */
#include "game/minigames/hog/Hog.h"

#include "core/diag/Log.h"
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Quad.h"
#include "core/time/TimeSystem.h"
#include "game/hud/CursorItem.h"
#include "game/hud/Hud.h"
#include "game/hud/HudDrawing.h"
#include "game/minigames/MinigameNeedsCheck.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/minigames/hog/HogNaming.h"
#include "game/minigames/needs/MinigameNeeds.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "gui/desktop/ScreenRenderer.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/objects/VideoObject.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace game {

namespace {

const char* const kFindEffect = "02_05_lamp_explosion_smoke copy";
const char* const kStrikeClip = "hog_strikethrough";
const char* const kPanel = kSearchPanelImage;
const char* const kFont = kPopupFont;
const char* const kTakeSound = "minigames_hog_take";
const char* const kStateTag = "Hog";
constexpr float kPi = 3.1415927f;
constexpr int kSlotX[4] = {170, 360, 550, 740};
constexpr int kSlotY[3] = {685, 709, 733};
// Every taken object carries this bit too, so a test for kFound holds for both. kTaken also hides
// the object and is used for what must vanish from the scene at once or on landing.
constexpr uint16_t kFound = qe::CSceneObject::StateDisabled;
constexpr uint16_t kTaken = qe::CSceneObject::StateDisabled | qe::CSceneObject::StateHidden;
// A hint draws items at random; past this many draws it takes the first that fits.
constexpr int kHintDraws = 64;

int GameTime()
{
    return kt::core::CTimeSystem::Instance().GetTime();
}

int LineHeight(const kt::graphics::CFont* font)
{
    return font ? font->GetPixelHeight() + font->GetPaddingTop() + font->GetPaddingBottom() : 0;
}

int TextWidth(const kt::graphics::CFont* font, const char16_t* text)
{
    return font && text ? font->GetTextWidth(text) : 0;
}

kt::core::CPoint Truncated(const kt::core::CVector2& v)
{
    return {static_cast<int>(v.X), static_cast<int>(v.Y)};
}

kt::graphics::CImage* PictureOf(const qe::CSceneObject* object)
{
    // Objects of other kinds give null, and Render passes over a flight without a picture.
    const auto* image = dynamic_cast<const qe::CImageObject*>(object);
    return image ? image->GetImage() : nullptr;
}

// A group's child "object" (its picture and hint object), else the group itself.
qe::CSceneObject* MainPicture(qe::CSceneObject* object)
{
    const auto* group = dynamic_cast<const qe::CGroupObject*>(object);
    if (!group)
        return object;
    qe::CSceneObject* child = group->FindChild("object");
    return child ? child : object;
}

} // namespace

CHog::CHog() = default;

CHog::~CHog()
{
    // Whoever deletes a search that is still shown must not leave the HUD, the pointer
    // or the popup pointing at it.
    if (m_Active)
        Deactivate();
    EndPunishment();
}

// Flights hold indexes into the items, so they have to go whenever the items do; one left over
// would land on a wrong or missing entry.
void CHog::ResetItems()
{
    m_CompletionPending = false;
    m_RewardPresented = false;
    m_FindEffectVisible = false;
    m_FoundCount = 0;
    m_Items.clear();
    m_Flights.clear();
    m_StrikeClips.clear();
    m_FindEffect.Load(kFindEffect);
    // The effect is loaded in advance but kept from emitting; TakeItem lifts this flag at the
    // first find.
    m_FindEffect.SetFlags(m_FindEffect.GetFlags() | kt::misc::ParticleEmissionSuspended);
}

void CHog::Init()
{
    ResetItems();
    const needs::SSearchArguments arguments = ReadPuzzleArguments(*this, needs::ReadSearchArguments);
    qe::CScene* scene = GetScene();
    qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    m_Index = arguments.Index;
    m_LeaveArea = scene && !arguments.LeaveArea.empty() ? scene->FindObject(arguments.LeaveArea.c_str()) : nullptr;
    m_LeaveScene = level ? level->FindScene(arguments.PrevScene.c_str()) : nullptr;
    FindReward(arguments);
    m_Font = kt::core::CFontManager::Instance().FindFont(kFont);
    // Needs m_Index for the item prefix and m_Font for the width and height of the strike clips,
    // so both are set before this call. Without the font the clips would be given a width of 0.
    BuildItems();
    m_Panel = kt::graphics::CTextureManager::Instance().FindImage(kPanel);
}

void CHog::FindReward(const needs::SSearchArguments& arguments)
{
    const qe::CScene* scene = GetScene();
    if (!scene || !arguments.Reward)
        return;
    const char* value = arguments.Reward->c_str();
    m_RewardComposite = arguments.RewardComposite;
    // Only a composite reward with a slash in its value, such as "room/box", is looked up by path
    // through the level. Any other value is an object's name in this scene.
    m_Reward = m_RewardComposite && std::strchr(value, '/') && scene->GetLevel()
                   ? scene->GetLevel()->FindObjectByPath(value)
                   : scene->FindObject(value);
    // The search stays playable without its reward: PresentReward then shows nothing, and the
    // click after the last landing still completes it.
    if (!m_Reward)
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError, "the reward object '%s' is not in the level",
                                         value);
}

void CHog::BuildItems()
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return;
    const std::string prefix = hog::ItemPrefix(m_Index);
    for (qe::CSceneObject* object : scene->GetObjects()) {
        const char* name = object->GetName().GetText();
        if (!hog::IsItemName(name, prefix))
            continue;
        // The list has four columns of three lines.
        if (GetItemCount() == kMaxItems) {
            kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                             "hidden-object search in scene %s: item %s is past the %d the list holds",
                                             scene->GetName().GetText(), name, kMaxItems);
            // Going on instead of stopping logs each further item by name, not just the first one
            // too many.
            continue;
        }
        CItem item;
        item.Object = object;
        // The object's own state decides, so an item already disabled in the scene starts as found
        // and is counted below.
        item.Found = object->HasStateFlags(kFound);
        item.Label = GetLabelText(object->GetLabelId());
        item.TotalParts = hog::CountParts(object);
        item.ClickArea = hog::FindClickArea(*scene, name);
        m_Items.push_back(item);
        if (item.Found)
            ++m_FoundCount;
    }
    // One clip for each item at the same index; Update, Render and LoadState index both lists
    // together without a check.
    for (int i = 0; i < GetItemCount(); ++i) {
        m_StrikeClips.push_back(std::make_unique<kt::misc::anim::CClip>());
        PlaceStrikeClip(i);
    }
}

void CHog::PlaceStrikeClip(int index)
{
    kt::misc::anim::CClip& clip = *m_StrikeClips[static_cast<size_t>(index)];
    clip.Load(kStrikeClip, true);
    const kt::core::CPoint slot = GetSlotPoint(index);
    clip.SetPosition(kt::core::CVector2(static_cast<float>(slot.X), static_cast<float>(slot.Y + LineHeight(m_Font) / 2)));
    clip.SetSize(kt::core::CVector2(static_cast<float>(TextWidth(m_Font, m_Items[static_cast<size_t>(index)].Label)),
                                    clip.GetSize().Y));
    clip.Stop();
    // Nothing shows yet for an open item, since Update and Render leave its clip alone until the
    // item is flying or found.
    clip.Play();
}

kt::core::CPoint CHog::GetSlotPoint(int index)
{
    // Slots fill row by row: index 5 is column 1, row 1, at (360, 709). An index outside the list
    // gets the nearest end slot.
    const int i = std::clamp(index, 0, kMaxItems - 1);
    return {kSlotX[i % 4], kSlotY[i / 4]};
}

std::u16string CHog::GetLabelLine(int index) const
{
    const CItem& item = m_Items[static_cast<size_t>(index)];
    std::u16string line = item.Label ? item.Label : u"";
    // An item in three parts with one taken reads as its label followed by " (1/3)"; an item in
    // one piece has no count. The counts are plain ASCII, so they can be widened character by
    // character.
    if (item.TotalParts > 1) {
        const std::string counts = " (" + std::to_string(item.FoundParts) + "/" + std::to_string(item.TotalParts) + ")";
        line.append(counts.begin(), counts.end());
    }
    return line;
}

void CHog::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    m_Active = true;
    if (IPlayServices* play = Play()) {
        play->GetHud().PushMode(kHudMode);
        // Remembers that the mode was pushed by this search, so that Deactivate never pops one
        // that was not. Without play services there is no mode, popup or reward, but the search is
        // active all the same.
        m_ModePushed = true;
        m_Popup = &play->GetHud().GetTakeItemPopup();
        m_Popup->SetActiveSearch(this);
    }
    // A search finished while it was not shown (its last item landed by a load) presents
    // its reward now, where the player sees it.
    if (m_CompletionPending && !m_RewardPresented)
        PresentReward();
}

void CHog::OnActivated()
{
    m_ScreenSize = kt::gui::GetScreenSize();
    // Activation can come before Init (a search opened on the scene being shown).
    if (!m_Panel)
        m_Panel = kt::graphics::CTextureManager::Instance().FindImage(kPanel);
    const int h = m_Panel ? m_Panel->GetHeight() : 0;
    // The strip that leaves the search is the panel without its top 50 pixels and its right 114.
    // On a 1024 by 768 screen with a panel 150 high it is 910 by 100, starting at (0, 668).
    m_LeaveRect = kt::core::CRect(0, m_ScreenSize.Y - h + 50, m_ScreenSize.X - 114, h - 50);
}

void CHog::Deactivate()
{
    EndPunishment();
    IPlayServices* play = Play();
    // Popped only while this search's mode is on top; otherwise the pop would remove a mode that
    // something else has pushed since.
    if (m_ModePushed && play && play->GetHud().GetMode() == kHudMode)
        play->GetHud().PopMode();
    m_ModePushed = false;
    m_Active = false;
    // Another search may have been published to the popup in the meantime, and its entry must
    // stay.
    if (m_Popup && m_Popup->GetActiveSearch() == this)
        m_Popup->SetActiveSearch(nullptr);
    m_Popup = nullptr;
    CMinigame::Deactivate();
}

void CHog::EndPunishment()
{
    // Called from a find, from leaving, from Deactivate and from the destructor, so it has to work
    // with no punishment running and with null play services.
    m_Punishment.End(Play());
}

void CHog::Update()
{
    // Flights land before the strike clips and the effect are advanced, so those already see this
    // step's found items.
    RunFlights();
    for (int i = 0; i < GetItemCount(); ++i) {
        const CItem& item = m_Items[static_cast<size_t>(i)];
        if (item.Found || item.Flying)
            m_StrikeClips[static_cast<size_t>(i)]->Update();
    }
    m_FindEffectVisible = !m_FindEffect.IsFinished();
    if (m_FindEffectVisible)
        m_FindEffect.UpdateFromTimer();
    m_Punishment.Update(GameTime(), Play());
}

void CHog::Render(kt::graphics::CRenderer& renderer)
{
    const kt::core::CColor white;
    const kt::core::CPoint screen = kt::gui::GetScreenSize();
    if (m_Panel) {
        const float h = static_cast<float>(m_Panel->GetHeight());
        renderer.DrawImageStretched(m_Panel,
                                    kt::core::CRectF(0.0f, static_cast<float>(screen.Y) - h,
                                                     static_cast<float>(screen.X), h),
                                    -1, white);
    }
    const kt::core::CColor none(0, 0, 0, 0);
    for (int i = 0; i < GetItemCount(); ++i) {
        const CItem& item = m_Items[static_cast<size_t>(i)];
        kt::core::CColor colour(255, 205, 200, 170);
        if (item.Object->HasStateFlags(qe::CSceneObject::StateNotClickable))
            colour = kt::core::CColor(255, 234, 185, 36);
        // Tested last, so a found item is dimmed even when its object is also marked not
        // clickable.
        if (item.Found)
            colour = kt::core::CColor(180, 145, 140, 120);
        const kt::core::CPoint slot = GetSlotPoint(i);
        const int width = TextWidth(m_Font, item.Label);
        const kt::core::CRect rect(slot.X - width / 2, slot.Y, width, LineHeight(m_Font));
        if (m_Font)
            renderer.DrawTextRaw(m_Font, GetLabelLine(i).c_str(), rect, 0, 0, colour, none, none, none, -1, -1);
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        const CItem& item = m_Items[static_cast<size_t>(i)];
        if (item.Found || item.Flying)
            m_StrikeClips[static_cast<size_t>(i)]->Draw(renderer);
    }
    if (m_FindEffectVisible)
        m_FindEffect.Draw(renderer);
    m_Punishment.Render(renderer);
    for (const CFlyingItem& flight : m_Flights) {
        // Flights without a picture belong to clips, videos and areas: RunFlights moves the first
        // two as scene objects, and an area has nothing to draw.
        if (!flight.Picture)
            continue;
        const kt::core::CVector2 start(flight.Start);
        const kt::core::CVector2 target(flight.Target);
        // Progress drives the place, the turn and the fade together. At 0.5 the picture is halfway
        // to its label, turned by 90 degrees about its own centre, with alpha 127.
        const kt::core::CVector2 p = start + (target - start) * flight.Progress;
        const float w = flight.Picture->GetWidth();
        const float h = flight.Picture->GetHeight();
        const kt::core::CQuad quad = kt::core::CQuad(p.X - w / 2.0f, p.Y - h / 2.0f, w, h)
                                         .Transformed(kt::core::CMatrix3::RotationAround(flight.Progress * kPi, p.X, p.Y));
        const int alpha = static_cast<int>((1.0f - flight.Progress) * 255.0f);
        renderer.DrawImageQuad(flight.Picture, quad, -1, kt::core::CColor(alpha, 255, 255, 255));
    }
}

bool CHog::OnMouseDown(const kt::core::CPoint& point)
{
    // The owner is told only of clicks that Click reports as handled; the one that completes the
    // search returns false and ends here.
    if (!Click(point))
        return false;
    // The game window keeps this state for the next save.
    if (const qe::CScene* scene = GetScene(); scene && scene->GetLevel())
        scene->GetLevel()->NotifyOwner();
    return true;
}

bool CHog::OnMouseMove(const kt::core::CPoint& point)
{
    m_Punishment.OnPointerMove(kt::core::CVector2(point));
    return false;
}

bool CHog::Click(const kt::core::CPoint& point)
{
    // The order of the tests matters: a punishment swallows every click, a finished search comes
    // next, then the leave strip, the HUD, an item held at the pointer, the items, and last the
    // miss.
    if (m_Punishment.IsPunishing())
        return true;
    if (m_CompletionPending) {
        // Cleared before Complete and Leave, so that a further click cannot complete the search a
        // second time. The click may be anywhere, as its point is not looked at.
        m_CompletionPending = false;
        EndPunishment();
        Complete();
        Leave();
        return false;
    }
    if (m_LeaveRect.Contains(point.X, point.Y)) {
        EndPunishment();
        Leave();
        return true;
    }
    IPlayServices* play = Play();
    if (play && play->GetHud().OnMouseDown(point))
        return true;
    // With something held at the pointer the click is not the search's: nothing is taken, no miss
    // is counted, and false leaves it to the caller.
    if (play && !play->GetCursorItem().IsEmpty())
        return false;
    for (int i = 0; i < GetItemCount(); ++i) {
        CItem& item = m_Items[static_cast<size_t>(i)];
        // An item in parts is closed while one of them flies, because CurrentPart can remember
        // only one part at a time.
        if (!item.Object->IsClickable() || item.Found || item.Flying)
            continue;
        if (HitItem(item, point)) {
            TakeItem(i, point);
            return true;
        }
    }
    return m_Punishment.OnMiss(GameTime(), kt::core::CVector2(point), play);
}

qe::CSceneObject* CHog::HitItem(CItem& item, const kt::core::CPoint& point)
{
    const auto* group = dynamic_cast<const qe::CGroupObject*>(item.Object);
    // Set as a side effect for TakeItem and StartFlight, which read which part was hit. Clearing
    // it first keeps an earlier part from being taken again.
    item.CurrentPart = nullptr;
    if (group && item.TotalParts > 1) {
        // A click area stands for the whole item: the first part not yet taken goes.
        const bool areaHit = item.ClickArea && item.ClickArea->HitTest(point);
        for (qe::CSceneObject* child : group->GetChildren()) {
            if (!hog::IsPartName(child->GetName().GetText()) || child->HasStateFlags(kFound))
                continue;
            if (item.ClickArea ? areaHit : child->HitTest(point)) {
                item.CurrentPart = child;
                return child;
            }
            // The area's answer is the same for every part, so after one open part has failed the
            // rest need no test.
            if (item.ClickArea)
                break;
        }
        return nullptr;
    }
    if (item.ClickArea)
        return item.ClickArea->HitTest(point) ? item.Object : nullptr;
    // For a group the picture inside is what is hit, but the answer is the item's own object; the
    // caller only asks whether it is null.
    return MainPicture(item.Object)->HitTest(point) ? item.Object : nullptr;
}

void CHog::TakeItem(int index, const kt::core::CPoint& point)
{
    CItem& item = m_Items[static_cast<size_t>(index)];
    ++item.FoundParts;
    // The part just clicked is already counted: on the third click of a three-part item, 3 >= 3
    // makes it whole.
    const bool whole = item.FoundParts >= item.TotalParts;
    switch (item.Object->GetType()) {
    case qe::CSceneObject::TypeImage:
    case qe::CSceneObject::TypeVideo:
        item.Object->SetStateFlags(kFound);
        break;
    case qe::CSceneObject::TypeGroup:
        if (whole) {
            item.Object->SetStateFlags(kFound);
        } else if (item.CurrentPart) {
            item.CurrentPart->SetStateFlags(kFound);
            // The part's shadow is hidden with the click, while the part itself is hidden only
            // when its flight lands.
            if (qe::CSceneObject* shadow = hog::FindShadow(item.Object, item.CurrentPart))
                shadow->SetStateFlags(kTaken);
        }
        break;
    default: // clips and areas change when their flight ends
        break;
    }
    PlaySound(kTakeSound);
    if (whole) {
        // Counted at the click, whereas Found waits for the landing. In between, m_FoundCount can
        // equal the number of items although the search is not finished, which GetHintTarget
        // relies on.
        ++m_FoundCount;
        kt::misc::anim::CClip& strike = *m_StrikeClips[static_cast<size_t>(index)];
        strike.Stop();
        strike.Play();
        strike.Pause();
    }
    item.Flying = true;
    StartFlight(index);
    m_FindEffect.SetFlags(m_FindEffect.GetFlags() & ~kt::misc::ParticleEmissionSuspended);
    m_FindEffect.Restart();
    m_FindEffect.MoveTo(kt::core::CVector2(point));
    m_FindEffectVisible = true;
    EndPunishment();
}

void CHog::StartFlight(int index)
{
    const CItem& item = m_Items[static_cast<size_t>(index)];
    CFlyingItem flight;
    // The index is kept instead of a pointer to the item, and Land uses it to find the item again.
    flight.Item = index;
    flight.StartTime = GameTime();
    flight.Target = GetSlotPoint(index);
    qe::CSceneObject* object = item.Object;
    // Images and groups fly as a picture that Render draws, so the object stays in its place.
    // Clips and videos are moved themselves. An area gets a flight too, which shows nothing but
    // still delays the landing.
    switch (object->GetType()) {
    case qe::CSceneObject::TypeImage:
        flight.Start = Truncated(object->GetPosition());
        flight.Picture = PictureOf(object);
        break;
    case qe::CSceneObject::TypeGroup: {
        qe::CSceneObject* picture = item.CurrentPart ? item.CurrentPart : MainPicture(object);
        flight.Start = Truncated(picture->GetPosition());
        flight.Picture = PictureOf(picture);
        break;
    }
    case qe::CSceneObject::TypeVideo:
        flight.Start = Truncated(object->GetPosition());
        flight.Moved = object;
        break;
    case qe::CSceneObject::TypeClip:
        flight.Start = Truncated(object->GetPosition() + object->GetSize() * 0.5f);
        flight.Moved = object;
        break;
    default:
        flight.Moved = object;
        break;
    }
    m_Flights.push_back(flight);
}

void CHog::RunFlights()
{
    const int now = GameTime();
    for (size_t i = 0; i < m_Flights.size();) {
        CFlyingItem& flight = m_Flights[i];
        const int elapsed = now - flight.StartTime;
        if (elapsed >= kFlightMs) {
            // Copied first, because erasing makes the reference invalid and Land still needs the
            // data. The index is not raised: the next flight has moved into this place.
            const CFlyingItem landed = flight;
            m_Flights.erase(m_Flights.begin() + static_cast<std::ptrdiff_t>(i));
            Land(landed);
            continue;
        }
        const kt::core::CVector2 start(flight.Start);
        const kt::core::CVector2 current = start + (kt::core::CVector2(flight.Target) - start) * flight.Progress;
        // The cast comes before the division; whole numbers would give 0 for the entire flight.
        // The landing test above keeps the result below 1.
        flight.Progress = static_cast<float>(elapsed) / kFlightMs;
        const kt::core::CColor colour(static_cast<int>((1.0f - flight.Progress) * 255.0f), 255, 255, 255);
        if (auto* clip = dynamic_cast<qe::CClipObject*>(flight.Moved)) {
            clip->SetPosition(current.X, current.Y);
            clip->SetAngle(flight.Progress * kPi);
            clip->SetColor(colour);
        } else if (auto* video = dynamic_cast<qe::CVideoObject*>(flight.Moved)) {
            video->SetPosition(current.X, current.Y);
            video->SetColor(colour);
        }
        ++i;
    }
}

void CHog::Land(const CFlyingItem& flight)
{
    CItem& item = m_Items[static_cast<size_t>(flight.Item)];
    const bool whole = item.FoundParts >= item.TotalParts;
    // Images, videos and whole groups were marked at the click and are left as they are. What
    // remains is a clip, an area or a single part, and it is disabled and hidden here.
    if (!item.Object->HasStateFlags(kFound)) {
        if (whole)
            item.Object->SetStateFlags(kTaken);
        else if (item.CurrentPart)
            item.CurrentPart->SetStateFlags(kTaken);
    }
    if (whole)
        item.Found = true;
    item.CurrentPart = nullptr;
    // Opens an item in parts for its next click. An item with parts left is neither found nor
    // flying after this.
    item.Flying = false;
    TestCompletion();
}

void CHog::TestCompletion()
{
    // The test for an empty list is needed because all_of holds for an empty range: a search
    // without items would finish at once. The pending test keeps the reward from being shown on
    // each later landing.
    if (m_CompletionPending || m_Items.empty())
        return;
    if (!std::all_of(m_Items.begin(), m_Items.end(), [](const CItem& item) { return item.Found; }))
        return;
    m_CompletionPending = true;
    // Only a shown search presents its reward: the popup's landing finishes the search it
    // is published for, and a reward shown over another scene would wait for none.
    if (m_Active)
        PresentReward();
}

void CHog::PresentReward()
{
    IPlayServices* play = Play();
    // Returns without setting m_RewardPresented, so the next Activate tries again while the
    // completion is still pending.
    if (!play || !m_Reward)
        return;
    play->GetHud().GetTakeItemPopup().Show(m_Reward, m_RewardComposite);
    m_RewardPresented = true;
}

void CHog::Leave()
{
    IPlayServices* play = Play();
    // Without a previous scene the player stays in this one, and only the log tells why.
    if (!m_LeaveScene) {
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                         "hidden-object search in scene %s has no previous scene to go back to",
                                         GetScene() ? GetScene()->GetName().GetText() : "");
        return;
    }
    if (play)
        play->GetSceneStack().ShowScene(m_LeaveScene);
}

qe::CSceneObject* CHog::GetHintObject(const CItem& item) const
{
    if (item.TotalParts <= 1)
        return MainPicture(item.Object);
    const auto* group = dynamic_cast<const qe::CGroupObject*>(item.Object);
    // Part names are numbered from 1 up to the total. A number without an object is passed over,
    // and null comes back when no part is left open.
    for (int k = 1; group && k <= item.TotalParts; ++k) {
        qe::CSceneObject* part = group->FindChild(hog::PartName(k).c_str());
        if (part && !part->HasStateFlags(kFound))
            return part;
    }
    return nullptr;
}

qe::CSceneObject* CHog::GetHintTarget(const char* itemName)
{
    (void)itemName;
    qe::CSceneObject* target = nullptr;
    // An item in one piece is done once it flies. One in parts stays open during a flight, since
    // the hint can still point to another part.
    const auto open = [](const CItem& item) { return !item.Found && !(item.Flying && item.TotalParts <= 1); };
    // All items have been clicked by now, so only one still in flight could be pointed to. An
    // empty list also comes this way (0 >= 0), which keeps the modulo below from dividing by zero.
    if (m_FoundCount >= GetItemCount()) {
        const auto flying = std::find_if(m_Items.begin(), m_Items.end(), [](const CItem& item) { return item.Flying; });
        // A whole item's picture goes with the click that finds it, and the hint passes
        // such a picture over: a search left mid-flight would lead nowhere from outside.
        if (flying != m_Items.end() && !flying->Object->HasStateFlags(kFound))
            target = GetHintObject(*flying);
    } else {
        const CItem* chosen = nullptr;
        for (int draw = 0; draw < kHintDraws && !chosen; ++draw) {
            const CItem& item = m_Items[static_cast<size_t>(MinigameRandom() % GetItemCount())];
            if (open(item))
                chosen = &item;
        }
        // Bounded: whatever the state, the hint never spins.
        if (!chosen) {
            // Takes the first open item in list order when every random draw hit a closed one,
            // which is likely only when few are left.
            const auto first = std::find_if(m_Items.begin(), m_Items.end(), open);
            chosen = first != m_Items.end() ? &*first : nullptr;
        }
        if (chosen)
            target = GetHintObject(*chosen);
    }
    // With no item to show, the hint points to the way out; this is null when the arguments named
    // no leave area or it was not found.
    return target ? target : m_LeaveArea;
}

void CHog::SaveState(qe::CBinaryWriter& writer)
{
    // The layout is the tag, the version, then flying, found and the part count for each item in
    // list order. The number of items is not written, so the reader trusts its own list. A change
    // of layout needs a new kStateVersion, because the reader refuses any other.
    writer.WriteName(kt::core::CNameString88(kStateTag));
    writer.WriteInt32(kStateVersion);
    for (const CItem& item : m_Items) {
        writer.WriteBool32(item.Flying);
        writer.WriteBool32(item.Found);
        writer.WriteInt32(item.FoundParts);
    }
}

bool CHog::ReadSavedItems(qe::CBinaryReader& reader, std::vector<SSavedItem>& read) const
{
    kt::core::CNameString88 tag;
    if (!reader.ReadName(tag) || !(tag == kStateTag) || reader.ReadInt32() != kStateVersion || reader.HasFailed())
        return false;
    for (const CItem& item : m_Items) {
        // Braces evaluate their values from left to right, which keeps the three reads in the
        // order SaveState wrote them; a call with round brackets would not promise that.
        SSavedItem saved{reader.ReadBool32(), reader.ReadBool32(), reader.ReadInt32()};
        // Saved from other scene data: its items do not fit these.
        if (reader.HasFailed() || saved.Parts < 0 || saved.Parts > item.TotalParts)
            return false;
        read.push_back(saved);
    }
    return true;
}

bool CHog::DescribeState(qe::CBinaryReader& reader, std::vector<SStateField>& fields) const
{
    // Reads into a local list and changes nothing in the search, so a state can be described
    // without being loaded.
    std::vector<SSavedItem> read;
    if (!ReadSavedItems(reader, read))
        return false;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const CItem& item = m_Items[i];
        const SSavedItem& saved = read[i];
        std::string value;
        // Found wins over the part count. For a three-part item, saved as not found and flying
        // with one part taken, the text is "flying with 1 of 3 parts".
        if (saved.Found)
            value = "found";
        else if (saved.Parts >= item.TotalParts)
            value = saved.Flying ? "flying with all its parts" : "open with all its parts";
        else
            value = std::string(saved.Flying ? "flying" : "open") + " with " + std::to_string(saved.Parts) + " of " +
                    std::to_string(item.TotalParts) + " parts";
        fields.push_back({"item " + std::string(item.Object ? item.Object->GetPath().GetText() : "?"), value});
    }
    return true;
}

bool CHog::LoadState(qe::CBinaryReader& reader)
{
    std::vector<SSavedItem> read;
    // The whole state is read and checked before the first item changes, so a refused state leaves
    // the search as it was.
    if (!ReadSavedItems(reader, read))
        return false;
    m_Flights.clear();
    // Counted anew in the loop below, since the items' old found marks are overwritten.
    m_FoundCount = 0;
    // A loaded search that is finished shows its reward again.
    m_CompletionPending = false;
    m_RewardPresented = false;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        CItem& item = m_Items[i];
        item.FoundParts = read[i].Parts;
        item.Found = read[i].Found;
        item.CurrentPart = nullptr;
        if (item.Found || read[i].Flying) {
            kt::misc::anim::CClip& strike = *m_StrikeClips[i];
            strike.Stop();
            strike.Play();
            strike.Pause();
        }
        // A flight cut short by the save counts as landed; a clip or area item keeps its
        // state until it lands, so it leaves the picture here as it would have then.
        if (read[i].Flying && item.FoundParts >= item.TotalParts) {
            item.Found = true;
            if (item.Object && !item.Object->HasStateFlags(kFound))
                item.Object->SetStateFlags(kTaken);
        }
        // No flight is started again. An item saved with its second of three parts in the air
        // comes back open with two parts taken, ready for the third.
        item.Flying = false;
        if (item.Found)
            ++m_FoundCount;
    }
    // Comes after the loop because it needs every item's found mark, and after the two resets
    // because a pending completion would make it return at once.
    TestCompletion();
    return true;
}

} // namespace game
