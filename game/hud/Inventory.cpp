/*
 * Keeps the list of items behind the inventory strip: adding, removing, laying out, saving and
 * loading. Cells 0 to m_Count - 1 are packed without holes, and lookup, removal and saving rely on
 * that. An added item gets its cell at once; when animated, the cell stays hidden while an effect
 * from a small ring carries the item, and the strip is shown and scrolled. Composite items share a
 * cell by name, with a count that selects the picture. The linked cursor item and services are
 * borrowed pointers and are tested for null before use.
 */
#include "game/hud/Inventory.h"

#include "core/diag/MessageBox.h"
#include "core/time/TimeSystem.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "game/play/TextFonts.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/FontManager.h"
#include "gui/desktop/CursorManager.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/SceneView.h"

#include <cstdio>

namespace game {

namespace {

const char* const kFlyInEffect = "04_03_wagon_steam03";

kt::graphics::CImage* FindImage(const char* name)
{
    return kt::graphics::CTextureManager::Instance().FindImage(name);
}

void ReportFull()
{
    kt::core::ShowMessageBox("Error", "No free cells left in inventory.");
}

} // namespace

CInventory::CInventory()
{
    // Slots are fixed places in the strip, one step in from its origin: cell 0 at 110, cell 4 at
    // 550, cell 19 at 2200. Scrolling adds an offset to them and does not rewrite them.
    for (int i = 0; i < kCells; ++i)
        m_Cells[i].SlotX = (i + 1) * kCellStep;
    for (SFlyIn& effect : m_Effects)
        effect.Emitter.Load(kFlyInEffect);
    m_LeftImage = FindImage("gui_button_left");
    m_RightImage = FindImage("gui_button_right");
    m_Background = FindImage("gui_progress");
    m_EdgeLeft = FindImage("gui_left");
    m_EdgeRight = FindImage("gui_right");
    m_WingsLeft = FindImage("gui_wings_left");
    m_WingsRight = FindImage("gui_wings_right");
    m_LockClips[0].Load("guifx_unlock", true);
    m_LockClips[1].Load("guifx_lock", true);
    m_Font = kt::core::CFontManager::Instance().FindFont(kItemFont);
}

CInventory::~CInventory() = default;

void CInventory::SetLinks(CCursorItem* cursorItem, const CTakeItemPopup* popup, IPlayServices* services)
{
    m_CursorItem = cursorItem;
    m_Popup = popup;
    m_Services = services;
}

// SlotX is left alone because the positions do not depend on the items. A null Object marks an
// effect as idle, so its next launch has no earlier item to land.
void CInventory::Reset()
{
    m_Count = 0;
    m_ScrollOffset = 0;
    m_FirstVisible = 0;
    for (SCell& cell : m_Cells) {
        cell.Object = nullptr;
        cell.Picture = nullptr;
        cell.Hidden = false;
        cell.CompositeCount.reset();
    }
    for (SFlyIn& effect : m_Effects)
        effect.Object = nullptr;
}

void CInventory::Layout()
{
    const kt::core::CPoint screen = GetLogicalScreenSize();
    m_Scale = 1.0f;
    // At 1024 x 768 the origin is (142, 663). The button rectangles below follow the screen in Y,
    // but their X is fixed.
    m_Origin = kt::core::CPoint(screen.X / 2 - 370, screen.Y - 105);
    // A missing image counts as height 0, which still leaves a rectangle 20 high to click.
    const int leftHeight = m_LeftImage ? m_LeftImage->GetHeight() : 0;
    const int rightHeight = m_RightImage ? m_RightImage->GetHeight() : 0;
    m_LeftRect = kt::core::CRect(183, m_Origin.Y + 10, 56, leftHeight + 20);
    m_RightRect = kt::core::CRect(793, m_Origin.Y + 10, 56, rightHeight + 20);
    // The left edge uses the width before this layout (0 the first time): the art is
    // placed for that.
    const kt::core::CVector2 lock = m_LockClips[1].GetSize();
    // On a 1024-wide screen the first call gives X = 512 - 68 = 444. With a lock 60 wide, a second
    // call gives 482 - 68 = 414, so the number of calls matters.
    m_LockRect = kt::core::CRect((screen.X - m_LockRect.Width) / 2 - 68, screen.Y - 160, static_cast<int>(lock.X),
                                 static_cast<int>(lock.Y));
}

qe::CSceneObject* CInventory::GetItem(int index) const
{
    // The limit is the array size, not m_Count: Reset and RemoveItem null the cells they free, so
    // an index past the last item gives null as well.
    return index >= 0 && index < kCells ? m_Cells[index].Object : nullptr;
}

int CInventory::FindCell(const qe::CSceneObject* object) const
{
    // Callers pass null for an idle effect or an empty pointer; -1 then means "not held" without a
    // special case.
    if (!object)
        return -1;
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Cells[i].Object == object)
            return static_cast<int>(i);
    }
    return -1;
}

// Compares names, not addresses, so a second group with the same name adds to the existing cell.
// The object must not be null; AddComposite checks that first.
int CInventory::FindCellByName(const qe::CSceneObject* object) const
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Cells[i].Object && m_Cells[i].Object->GetName() == object->GetName())
            return static_cast<int>(i);
    }
    return -1;
}

// The count selects the child: group "wheel" with count 2 shows "wheel_2". When the lookup fails,
// cell.Picture keeps its old value, so callers filling a new cell set it to null beforehand. The
// name buffer cuts anything beyond 127 characters.
void CInventory::PickCompositePicture(SCell& cell)
{
    if (!cell.Object || cell.Object->GetType() != qe::CSceneObject::TypeGroup) {
        kt::core::ShowMessageBox("Error", "Composite object must be placed in group.");
        return;
    }
    const auto* group = static_cast<qe::CGroupObject*>(cell.Object);
    char name[128];
    std::snprintf(name, sizeof name, "%s_%d", group->GetName().GetText(), cell.CompositeCount.value_or(0));
    qe::CSceneObject* picture = group->FindChild(name);
    if (!picture) {
        kt::core::ShowMessageBoxFormat("Error", "'%s' object is not found in group '%s'.", name,
                                       group->GetName().GetText());
        return;
    }
    cell.Picture = picture;
}

// AddComposite raises the count of an existing cell without changing its picture; this call brings
// the picture into line with the count.
void CInventory::RefreshComposite(const qe::CSceneObject* object)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Cells[i].Object == object)
            PickCompositePicture(m_Cells[i]);
    }
}

// A group is located by its "__inv" child when it has one, otherwise by its own position. Without
// services there is no view to convert with, so the scene position is returned unchanged.
kt::core::CVector2 CInventory::ScreenPositionOf(qe::CSceneObject* object) const
{
    qe::CSceneObject* located = object;
    if (object->GetType() == qe::CSceneObject::TypeGroup)
        located = static_cast<qe::CGroupObject*>(object)->FindChild("__inv");
    if (!located)
        located = object;
    const kt::core::CVector2 position = located->GetPosition();
    qe::CSceneView* view = m_Services ? &m_Services->GetSceneStack().GetTopView() : nullptr;
    return view ? view->SceneToView(position) : position;
}

void CInventory::LaunchFlyIn(qe::CSceneObject* object, const kt::core::CVector2& start)
{
    // The effects are used in turn: with four of them, the fifth launch takes effect 0 again,
    // whether or not it has finished.
    SFlyIn& effect = m_Effects[m_NextEffect];
    m_NextEffect = (m_NextEffect + 1) % kEffects;
    // The item this effect still carries lands at once.
    const int previous = FindCell(effect.Object);
    if (previous >= 0)
        m_Cells[previous].Hidden = false;
    // Must follow the lookup above, which needed the old item. Assigning earlier would uncover the
    // new item's cell and leave the old one hidden.
    effect.Object = object;
    object->ClearStateFlags(qe::CSceneObject::StateHidden);
    effect.Emitter.SetFlags(effect.Emitter.GetFlags() & ~kt::misc::ParticleEmissionSuspended);
    effect.Emitter.Restart();
    effect.Position = start;
    effect.Emitter.MoveTo(start);
}

void CInventory::AddItem(qe::CSceneObject* object, bool animated)
{
    // An item already in the strip is ignored without a message, so adding it twice is harmless to
    // the count.
    if (!object || FindCell(object) >= 0)
        return;
    if (m_Count >= kCells) {
        ReportFull();
        return;
    }
    SCell& cell = m_Cells[m_Count++];
    cell.Object = object;
    cell.Picture = GetItemPicture(object);
    cell.CompositeCount.reset();
    cell.Hidden = true;
    if (!animated) {
        cell.Hidden = false;
        return;
    }
    LaunchFlyIn(object, ScreenPositionOf(object));
    Show(false);
    // A new item names no target cell; AddComposite names one when the part joins an existing
    // cell.
    ScrollIntoView(std::nullopt);
}

void CInventory::AddComposite(qe::CSceneObject* object, bool animated)
{
    if (!object)
        return;
    if (object->GetType() != qe::CSceneObject::TypeGroup) {
        kt::core::ShowMessageBox("Error", "Composite object must be placed in group.");
        return;
    }
    std::optional<int> target;
    const int existing = FindCellByName(object);
    if (existing >= 0) {
        SCell& cell = m_Cells[existing];
        // A cell without a count starts from 0, so it becomes 1; a count of 2 becomes 3. The
        // picture is not picked again here, so the old stage stays visible until RefreshComposite.
        cell.CompositeCount = cell.CompositeCount.value_or(0) + 1;
        cell.Hidden = false;
        target = existing;
    } else {
        // A part that finds no cell must not vanish unnoticed.
        if (m_Count >= kCells) {
            ReportFull();
            return;
        }
        SCell& cell = m_Cells[m_Count++];
        cell.Object = object;
        // Set before PickCompositePicture, which builds the child's name from it: the first part
        // looks for the child ending in "_1".
        cell.CompositeCount = 1;
        cell.Picture = nullptr;
        PickCompositePicture(cell);
        cell.Hidden = true;
        if (!animated)
            cell.Hidden = false;
    }
    if (!animated)
        return;
    // A composite part flies from the pointer, whereas AddItem starts from the object's place in
    // the scene.
    const kt::core::CPoint mouse = kt::gui::CCursorManager::Instance().GetMousePosition();
    LaunchFlyIn(object, kt::core::CVector2(static_cast<float>(mouse.X), static_cast<float>(mouse.Y)));
    Show(false);
    ScrollIntoView(target);
}

bool CInventory::RemoveItem(qe::CSceneObject* object)
{
    const int index = FindCell(object);
    if (index < 0)
        return false;
    // Released while the item is still in its cell, so the pointer does not go on holding
    // something the strip has dropped.
    if (m_CursorItem && m_CursorItem->GetObject() == object)
        m_CursorItem->Release();
    m_LastRemoved = object;
    // Cannot wrap below 0: an item was found, so m_Count is at least 1.
    const uint32_t last = m_Count - 1;
    // The later items move one cell left, each with its own flying-in flag.
    for (uint32_t i = static_cast<uint32_t>(index); i < last; ++i) {
        // Fields are copied one by one because SlotX must stay with the cell. Copying the whole
        // struct would give two cells the same place on screen.
        SCell& cell = m_Cells[i];
        const SCell& next = m_Cells[i + 1];
        cell.Object = next.Object;
        cell.Picture = next.Picture;
        cell.CompositeCount = next.CompositeCount;
        cell.Hidden = next.Hidden;
    }
    SCell& emptied = m_Cells[last];
    emptied.Object = nullptr;
    emptied.Picture = nullptr;
    emptied.CompositeCount.reset();
    emptied.Hidden = false;
    const bool wasLast = static_cast<uint32_t>(index) == last;
    const uint32_t before = m_Count;
    m_Count = last;
    // Taking the last of five or fewer items leaves no gap to close. Any other removal starts the
    // closing animation, and OnMouseDown refuses presses while it runs.
    if (before > kPage || !wasLast) {
        m_Gap.RemovedIndex = index;
        // True when the page would no longer be full although five or more items remain. From 7
        // items with first visible 2, the count drops to 6 and 6 - 2 = 4, so state 1; with first
        // visible 0, 6 remain and state 2 is used. The casts keep the difference signed.
        const bool pageShift = static_cast<int>(m_Count) - static_cast<int>(m_FirstVisible) < kPage &&
                               m_Count > kPage - 1;
        m_Gap.State = pageShift ? 1 : 2;
        m_Gap.Shift = 0;
        m_Gap.StartTime = kt::core::CTimeSystem::Instance().GetTime();
    }
    return true;
}

// Writes the count, then a path and a composite count for each item, with -1 for a plain item.
// LoadState reads the same order, so the two must change together. The flying-in flag is not
// written; loaded items are already in place.
void CInventory::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt32(static_cast<int32_t>(m_Count));
    for (uint32_t i = 0; i < m_Count; ++i) {
        writer.WriteName(m_Cells[i].Object->GetPath());
        writer.WriteInt32(m_Cells[i].CompositeCount.value_or(-1));
    }
}

bool CInventory::LoadState(qe::CBinaryReader& reader, qe::CLevel& level)
{
    const uint32_t count = static_cast<uint32_t>(reader.ReadInt32());
    // A negative count turns into a huge unsigned number, so this one comparison rejects it along
    // with counts above 20.
    if (reader.HasFailed() || count > static_cast<uint32_t>(kCells))
        return false;
    kt::core::CNameString88 path;
    for (uint32_t i = 0; i < count; ++i) {
        if (!reader.ReadName(path))
            return false;
        const int32_t composite = reader.ReadInt32();
        qe::CSceneObject* object = level.FindObjectByPath(path.GetText());
        // One test covers both the read and the lookup. -1 is the mark for a plain item, so
        // anything lower is invalid.
        if (reader.HasFailed() || !object || composite < -1)
            return false;
        SCell& cell = m_Cells[i];
        cell.Object = object;
        cell.Hidden = false;
        if (composite == -1) {
            cell.CompositeCount.reset();
            cell.Picture = GetItemPicture(object);
        } else {
            cell.CompositeCount = composite;
            // Cleared first because a failed pick leaves the field untouched and would keep the
            // picture of an earlier item.
            cell.Picture = nullptr;
            PickCompositePicture(cell);
        }
        // Raised item by item, so a failure at the third item leaves m_Count at 2 with both cells
        // filled.
        m_Count = i + 1;
    }
    // Needed for a saved count of 0, where the loop never sets m_Count.
    m_Count = count;
    return true;
}

} // namespace game
