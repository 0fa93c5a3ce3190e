/*
 * Passes updates, drawing, pointer events and saved state on to the HUD's parts, with the mode on
 * top of the stack choosing which take part. Pointer events go from part to part until one takes
 * them, while drawing runs the other way in effect: what is drawn later covers what came before.
 * Binding links the parts to each other and to the play services; the scene stack is set
 * separately and may be null. Saving and loading visit the same five parts in the same order,
 * because each part reads on from where the one before it stopped.
 */
#include "game/hud/Hud.h"

#include "core/strings/StringTable.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/MinisceneView.h"
#include "game/play/SceneStack.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/PlainText.h"
#include "graphics/text/TextFlags.h"
#include "qe/objects/SceneObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"

#include <cstdlib>

namespace game {

using kt::graphics::DrawPlainText;

namespace {

constexpr uint32_t kTutorialFlags = kt::graphics::TextAlignCentre | kt::graphics::TextWordWrap |
                                    kt::graphics::TextAlignMiddle; // 0x248
// RemarkOnClick picks one with a remainder of 4, so a change in the number of entries must be made
// there too.
constexpr int32_t kRemarks[] = {303, 899, 900, 901};

} // namespace

CHud::CHud() : m_MenuButton("windows_button", kt::core::CPoint(5, 0))
{
    m_TutorialImage = kt::graphics::CTextureManager::Instance().FindImage("gui_tutorial_window");
    m_TutorialFont = kt::core::CFontManager::Instance().FindFont(kItemFont);
    m_Notepad.SetButton(&m_NotepadButton);
    // Binding null still links the inventory, the held item and the popup to each other before
    // there is a play screen.
    Bind(nullptr);
}

// Runs again for every bind and unbind, and replaces the earlier services in the parts. The scene
// stack pointer is left as it was.
void CHud::Bind(IPlayServices* services)
{
    m_Services = services;
    m_Inventory.SetLinks(&m_CursorItem, &m_TakeItemPopup, services);
    m_TakeItemPopup.SetLinks(&m_Inventory, services);
    m_ReplicaWindow.SetServices(services);
    m_MenuButton.SetServices(services);
    m_HintButton.SetLinks(services);
    m_Notepad.SetServices(services);
    m_NotepadButton.SetServices(services);
    m_NavigationArrows.SetServices(services);
    m_NavigationArrows.LoadClip();
}

// Modes, tutorial and notepad are not touched here.
void CHud::Reset()
{
    m_HintButton.Reset();
    m_Inventory.Reset();
}

void CHud::OnShow()
{
    m_ReplicaWindow.Layout();
    m_Inventory.Layout();
    m_HintButton.Layout();
}

void CHud::OnSceneChanged()
{
    // Without a scene stack the arrows are told of a null scene.
    m_NavigationArrows.OnSceneChanged(m_SceneStack ? m_SceneStack->GetTopScene() : nullptr);
    m_HintButton.OnSceneChanged();
    m_CursorItem.Release();
}

void CHud::PushMode(int32_t mode)
{
    // Only the top is compared, so a mode lying deeper can be pushed again: 1, 2, 4 may take
    // another 2.
    if (GetMode() == mode)
        return;
    m_Modes.push_back(mode);
    if (mode == ModeMinigame)
        m_Inventory.Show(true);
}

void CHud::PopMode()
{
    // The scene mode at the bottom stays: a pop without its push must not empty the stack.
    if (m_Modes.size() <= 1)
        return;
    // The mode must be read before the pop, since GetMode looks at the top. The inventory is
    // hidden whatever mode lies underneath.
    if (GetMode() == ModeMinigame)
        m_Inventory.Hide(false);
    m_Modes.pop_back();
}

void CHud::Update()
{
    m_ReplicaWindow.Update();
    m_HintButton.Update();
    m_CursorItem.Update();
    m_MenuButton.Update();
    // Hidden-object mode ends the update here, so the notepad, its button, the inventory and the
    // arrows stand still until the mode is popped.
    if (GetMode() == ModeHiddenObject)
        return;
    if (GetMode() == ModeNotepad)
        m_Notepad.Update();
    else
        m_NotepadButton.Update();
    m_Inventory.Update();
    m_NavigationArrows.Update(GetMode());
}

void CHud::Render(kt::graphics::CRenderer& renderer)
{
    const int32_t mode = GetMode();
    // The open notepad replaces the rest of the HUD: the held item, the hint button and the
    // tutorial are not drawn, though the inventory and the arrows are still updated.
    if (mode == ModeNotepad) {
        m_ReplicaWindow.Render(renderer);
        m_Notepad.Render(renderer);
        m_MenuButton.Render(renderer);
        return;
    }
    m_NavigationArrows.Render(renderer, mode);
    if (mode != ModeHiddenObject) {
        m_Inventory.Render(renderer, mode == ModeMinigame);
        m_NotepadButton.Render(renderer);
        RenderFlyingNote(renderer);
    }
    m_HintButton.Render(renderer);
    m_ReplicaWindow.Render(renderer);
    m_CursorItem.Render(renderer);
    m_MenuButton.Render(renderer);
    m_TakeItemPopup.Render(renderer);
    RenderTutorial(renderer);
}

// A note flying out of a close-up to the notepad button is drawn over the HUD.
void CHud::RenderFlyingNote(kt::graphics::CRenderer& renderer)
{
    // The name is read without a null check, so an empty string has to stand for no note in
    // flight.
    const char* name = m_NotepadButton.GetFlyingObject();
    if (!*name || !m_SceneStack || !m_SceneStack->HasMiniscene())
        return;
    qe::CSceneView& view = m_SceneStack->GetTopMiniscene();
    qe::CSceneObject* note = view.GetScene() ? view.GetScene()->FindObject(name) : nullptr;
    if (!note)
        return;
    // The note is moved by the view's shift alone, with no scale: for a shift of (100, 50), a note
    // at (20, 30) is drawn at (120, 80).
    const kt::core::CVector2 offset = view.SceneToView(kt::core::CVector2());
    const kt::core::CVector2 position = note->GetPosition();
    note->SetPosition(position.X + offset.X, position.Y + offset.Y);
    note->RenderWithOpacity(renderer);
    // The object belongs to the scene, so its own position goes back at once; otherwise the shift
    // would add up frame after frame.
    note->SetPosition(position.X, position.Y);
}

void CHud::RenderTutorial(kt::graphics::CRenderer& renderer)
{
    if (!m_TutorialText || !m_TutorialImage)
        return;
    const int width = m_TutorialImage->GetWidth();
    const int height = m_TutorialImage->GetHeight();
    DrawImageAt(renderer, m_TutorialImage, static_cast<float>(m_TutorialPosition.X),
                static_cast<float>(m_TutorialPosition.Y));
    // The text keeps a margin of 50 on both sides: an image 400 wide leaves 300 for the text.
    const kt::core::CRect textRect(m_TutorialPosition.X + 50, m_TutorialPosition.Y, width - 100, height);
    DrawPlainText(renderer, m_TutorialFont, kt::core::CStringTable::Instance().GetString(*m_TutorialText), textRect,
                  kTutorialFlags);
}

// The popup and the menu button come first in every mode. Here the input block matters only to the
// hint button in hidden-object mode; OnMouseMove applies it to the menu button as well.
bool CHud::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_TakeItemPopup.OnMouseDown(point))
        return true;
    if (m_MenuButton.OnMouseDown(point.X, point.Y))
        return true;
    switch (GetMode()) {
    case ModeScene:
        // RemarkOnClick sets the flag so that this press does not reach the dialogue just started.
        // It is cleared at once, so the next press does, and the buttons and the inventory still
        // get the present one.
        if (m_KeepRemark)
            m_KeepRemark = false;
        else
            m_ReplicaWindow.OnMouseDown(point.X, point.Y);
        if (m_HintButton.OnMouseDown(point.X, point.Y) || m_NotepadButton.OnMouseDown(point))
            return true;
        return m_Inventory.OnMouseDown(point);
    case ModeMinigame:
        m_ReplicaWindow.OnMouseDown(point.X, point.Y);
        return m_NotepadButton.OnMouseDown(point);
    case ModeHiddenObject:
        m_ReplicaWindow.OnMouseDown(point.X, point.Y);
        return !m_InputBlocked && m_HintButton.OnMouseDown(point.X, point.Y);
    case ModeNotepad:
        m_ReplicaWindow.OnMouseDown(point.X, point.Y);
        m_Notepad.OnMouseDown(point);
        // The open notepad takes the press even where it hits nothing, so nothing beneath it
        // reacts.
        return true;
    default:
        return false;
    }
}

bool CHud::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_TakeItemPopup.OnMouseMove(point))
        return true;
    if (!m_InputBlocked && m_MenuButton.OnMouseMove(point.X, point.Y))
        return true;
    switch (GetMode()) {
    case ModeScene:
        m_ReplicaWindow.OnMouseMove(point.X, point.Y);
        // The chain stops at the first part that takes the move, so the parts after it do not hear
        // of this move.
        if (m_HintButton.OnMouseMove(point.X, point.Y) || m_NotepadButton.OnMouseMove(point) ||
            m_Inventory.OnMouseMove(point))
            return true;
        return m_NavigationArrows.OnMouseMove(point, ModeScene);
    case ModeMinigame:
        m_ReplicaWindow.OnMouseMove(point.X, point.Y);
        return m_NotepadButton.OnMouseMove(point);
    case ModeHiddenObject:
        m_ReplicaWindow.OnMouseMove(point.X, point.Y);
        // The dialogue above still follows the pointer while input is blocked; the hint button and
        // the arrows do not.
        if (m_InputBlocked)
            return false;
        if (m_HintButton.OnMouseMove(point.X, point.Y))
            return true;
        return m_NavigationArrows.OnMouseMove(point, ModeHiddenObject);
    case ModeNotepad:
        m_ReplicaWindow.OnMouseMove(point.X, point.Y);
        m_Notepad.OnMouseMove(point);
        return true;
    default:
        return false;
    }
}

// Unlike OnMouseMove, an open popup is not offered the move here; it only keeps the menu button
// from reacting.
bool CHud::OnMenuButtonMouseMove(const kt::core::CPoint& point)
{
    return !m_TakeItemPopup.IsOpen() && !m_InputBlocked && m_MenuButton.OnMouseMove(point.X, point.Y);
}

// Leaves the focus area alone, so the area may be set before or after the text and carries over
// from one text to the next until HideTutorial.
void CHud::ShowTutorial(int32_t stringId, const kt::core::CPoint& position)
{
    m_TutorialText = stringId;
    m_TutorialPosition = position;
}

void CHud::HideTutorial()
{
    m_TutorialText.reset();
    m_TutorialArea.reset();
}

void CHud::SetTutorialArea(const char* areaName)
{
    // Null is stored as an empty name, which still counts as an area: GetTutorialArea then returns
    // text, not null. Only HideTutorial removes it.
    m_TutorialArea = kt::core::CNameString88(areaName ? areaName : "");
}

void CHud::RemarkOnClick()
{
    // The scene comes from the services' stack, not from m_SceneStack, so an unbound HUD makes no
    // remark.
    qe::CSceneView* view = m_Services ? &m_Services->GetSceneStack().GetTopView() : nullptr;
    qe::CScene* scene = view ? view->GetScene() : nullptr;
    if (!scene)
        return;
    qe::CSceneObject* object = nullptr;
    if (scene->GetCursorTarget(object) != qe::CursorOtherItem)
        return;
    m_ReplicaWindow.SayText(kRemarks[std::rand() % 4]);
    m_KeepRemark = true;
}

// The order is the save format: LoadState must read the parts in this same order.
void CHud::SaveState(qe::CBinaryWriter& writer) const
{
    m_Inventory.SaveState(writer);
    m_HintButton.SaveState(writer);
    m_Notepad.SaveState(writer);
    m_NotepadButton.SaveState(writer);
    m_CursorItem.SaveState(writer);
}

bool CHud::LoadState(qe::CBinaryReader& reader, qe::CLevel& level)
{
    m_LoadedPartEnds.clear();
    const uint32_t start = reader.GetPosition();
    // Notes where a part's reading stopped, even when it failed, and passes the result through. An
    // inventory record of 100 bytes and one of 8 for the hint button give 100 and 108.
    const auto ended = [&](bool loaded) {
        m_LoadedPartEnds.push_back(reader.GetPosition() - start);
        return loaded;
    };
    // The first failure stops the chain. Parts read before it keep their loaded state, and the
    // arrows are not reloaded.
    if (!ended(m_Inventory.LoadState(reader, level)) || !ended(m_HintButton.LoadState(reader)) ||
        !ended(m_Notepad.LoadState(reader)) || !ended(m_NotepadButton.LoadState(reader)) ||
        !ended(m_CursorItem.LoadState(reader, level)))
        return false;
    // The arrows have no record in the block; they are built from the level.
    m_NavigationArrows.Load(level);
    // The top scene may already be shown: its arrows follow it at once.
    m_NavigationArrows.OnSceneChanged(m_SceneStack ? m_SceneStack->GetTopScene() : nullptr);
    return true;
}

} // namespace game
