/*
 * Keeps the table of cursor shapes and turns the current id into either a system cursor or a
 * picture drawn on the logical screen. SetMousePosition and SetCursor only record state; Apply
 * then finds the record for the id and remembers a pointer to its picture or overlay, which Draw
 * uses later. A change of shape or mode therefore needs an Apply before it shows fully. The
 * remembered pointers stay valid because the records sit in a fixed array inside a manager that is
 * never destroyed.
 */
#include "gui/desktop/CursorManager.h"

#include "core/diag/Log.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"


namespace kt::gui {
namespace {

struct SStandardCursor {
    int32_t Id;
    const char* ImageName;
    int32_t SystemId;
};

// These enter the table first and Find returns the earliest match, so a later record that reuses
// one of these ids is never selected.
constexpr SStandardCursor kStandardCursors[] = {
    {CCursorManager::CursorPointer, "gui_cursors_pointer", CSystemCursor::IdcArrow},
    {CCursorManager::CursorHand, "gui_cursors_hand", CSystemCursor::IdcHand},
    {CCursorManager::CursorText, "gui_cursors_text", CSystemCursor::IdcIBeam},
    {CCursorManager::CursorHourglass, "gui_cursors_hourglass", CSystemCursor::IdcWait},
};

} // namespace

// Loaded is copied along with both sprites, so a record added as already loaded keeps its pictures
// and Load skips it.
void CCursorRecord::Assign(const CCursorRecord& other)
{
    Id = other.Id;
    ImageName = other.ImageName;
    OverlayName = other.OverlayName;
    SystemCursor.Assign(other.SystemCursor);
    Loaded = other.Loaded;
    Image = other.Image;
    Overlay = other.Overlay;
}

bool CCursorTable::Add(const CCursorRecord& record)
{
    // m_Last is the index of the last record, -1 when empty. At 31 all 32 places are used, and 31
    // + 1 reaches the capacity.
    if (m_Last + 1 >= kCapacity) {
        core::CLog::Instance().Print("gui", core::LogWarning,
                                     "cursor table full (%d records): cursor %d not added", kCapacity, record.Id);
        return false;
    }
    m_Records[++m_Last].Assign(record);
    return true;
}

CCursorManager::CCursorManager()
{
    AddStandardCursors();
    Load();
}

CCursorManager& CCursorManager::Instance()
{
    static CCursorManager* manager = new CCursorManager();
    return *manager;
}

void CCursorManager::AddStandardCursors()
{
    // Several paths call this; the count test keeps the standard records from being added twice.
    if (m_Table.GetCount() != 0)
        return;
    for (const SStandardCursor& standard : kStandardCursors) {
        CCursorRecord record;
        record.Id = standard.Id;
        record.ImageName = standard.ImageName;
        record.SystemCursor.Id = standard.SystemId;
        m_Table.Add(record);
    }
}

void CCursorManager::AddCursors(const CCursorTable& cursors)
{
    AddStandardCursors();
    for (int i = 0; i < cursors.GetCount(); ++i) {
        // Once the table is full, every further Add would fail and log again. The records that
        // fitted stay and are loaded below.
        if (!m_Table.Add(cursors.GetRecord(i)))
            break;
    }
    Load();
}

void CCursorManager::Load()
{
    AddStandardCursors();
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    for (int i = 0; i < m_Table.GetCount(); ++i) {
        CCursorRecord& record = m_Table.GetRecord(i);
        if (record.Loaded)
            continue;
        if (graphics::CImage* image = textures.FindImage(record.ImageName.GetText())) {
            record.Image = graphics::CSprite(image);
            const core::CPoint size = record.Image.GetSize();
            // Shifts the picture back by half its size, so that the place given to Draw becomes
            // its middle: a 32 x 32 picture moves by (-16, -16).
            record.Image.SetTransform(
                core::CMatrix3::Translation(static_cast<float>(-size.X) / 2.0f, static_cast<float>(-size.Y) / 2.0f));
        }
        record.Overlay = graphics::CSprite(textures.FindImage(record.OverlayName.GetText()));
        // Set even when no picture was found, so a missing one is not searched for again on later
        // loads.
        record.Loaded = true;
    }
    m_Loaded = true;
}

void CCursorManager::SetCursor(int32_t id)
{
    if (!m_Loaded)
        Load();
    // The id is not checked here; one without a record makes Apply return early, leaving the
    // previous cursor in place.
    m_CurrentId = id;
}

void CCursorManager::SetMousePosition(const core::CPoint& position)
{
    // The hourglass survives mouse moves and lasts until SetCursor names another id.
    if (!m_Hidden && m_CurrentId != CursorHourglass)
        m_CurrentId = CursorPointer;
    m_MousePosition = position;
}

CCursorRecord* CCursorManager::Find(int32_t id)
{
    for (int i = 0; i < m_Table.GetCount(); ++i) {
        if (m_Table.GetRecord(i).Id == id)
            return &m_Table.GetRecord(i);
    }
    return nullptr;
}

void CCursorManager::Apply()
{
    const CCursorRecord* record = Find(m_CurrentId);
    if (!record)
        return;
    if (!m_SoftwareMode) {
        if (s_Shell) {
            if (m_Hidden)
                s_Shell->ShowCursor(false);
            else
                s_Shell->SetCursorDescription(record->SystemCursor, true);
        }
        m_OverlayImage = &record->Overlay;
        return;
    }
    // Without a window system the program counts as active.
    if (s_Shell && !s_Shell->IsApplicationActive())
        return;
    // The picture takes the system cursor's place; leaving both on would show two pointers.
    if (s_Shell)
        s_Shell->ShowCursor(false);
    m_SoftwareImage = &record->Image;
}

void CCursorManager::SetSoftwareCursor(bool software)
{
    m_SoftwareMode = software;
    if (!m_Loaded)
        Load();
    // The id stays the same. The system cursor and the remembered pictures change over only at the
    // next Apply.
    SetCursor(m_CurrentId);
}

void CCursorManager::Draw(graphics::CRenderer& renderer)
{
    core::CPoint place;
    if (!m_SoftwareMode) {
        // Beside the system cursor, which shows only while the pointer is on the window.
        if (m_OverlayImage && m_OverlayImage->GetImage() && GetDrawnPlace(renderer, place)) {
            // GetDrawnPlace served only as a test here; the overlay follows the recorded mouse
            // position. A pointer at (200, 150) puts its corner at (209, 159).
            const core::CPoint size = m_OverlayImage->GetSize();
            m_OverlayImage->DrawInRect(renderer,
                                       core::CRectF(static_cast<float>(m_MousePosition.X + kOverlayOffset),
                                                    static_cast<float>(m_MousePosition.Y + kOverlayOffset),
                                                    static_cast<float>(size.X), static_cast<float>(size.Y)));
        }
        return;
    }
    if (!m_SoftwareImage || !m_SoftwareImage->GetImage() || m_Hidden)
        return;
    if (!GetDrawnPlace(renderer, place))
        return;
    const core::CPoint size = m_SoftwareImage->GetSize();
    m_SoftwareImage->DrawInRect(renderer, core::CRectF(static_cast<float>(place.X), static_cast<float>(place.Y),
                                                       static_cast<float>(size.X), static_cast<float>(size.Y)));
}

bool CCursorManager::GetDrawnPlace(const graphics::CRenderer& renderer, core::CPoint& place) const
{
    core::CPoint pointer;
    if (!s_Shell || !s_Shell->GetClientCursorPosition(pointer))
        return false;
    // The window may show the back buffer stretched (a late switch of the screen mode):
    // the renderer's own game area is only right where nothing maps the window.
    SClientMapping mapping;
    if (!s_Shell->GetClickMapping(mapping)) {
        mapping.GameArea = core::CRectF(renderer.GetViewportRect());
        mapping.Scale = renderer.GetAspectScale();
    }
    // Fullscreen skips this test, so a pointer outside the game area is pulled to its edge below:
    // with the area starting at X 240, client X 100 clamps to 240 and becomes logical 0.
    if (!renderer.IsFullscreen() && !mapping.Contains(pointer))
        return false;
    place = mapping.ToLogical(mapping.Clamp(pointer));
    return true;
}

} // namespace kt::gui
