#pragma once
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "graphics/Sprite.h"
#include "gui/desktop/ClientMapping.h"
#include "gui/desktop/SystemCursor.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

// One cursor shape: the window system's cursor for system mode, the picture drawn
// centred on the pointer in software mode, and an optional picture drawn beside the
// system cursor.
struct CCursorRecord {
    int32_t Id = -1; // -1: an empty record
    core::CNameString88 ImageName;
    core::CNameString88 OverlayName;
    CSystemCursor SystemCursor;
    bool Loaded = false;
    graphics::CSprite Image;
    graphics::CSprite Overlay;

    void Assign(const CCursorRecord& other);
};

// Up to 32 records, appended in order and never removed.
class CCursorTable {
public:
    static constexpr int kCapacity = 32;

    CCursorTable() = default;
    // False, with a log line, when the table is full.
    bool Add(const CCursorRecord& record);
    int GetCount() const { return m_Last + 1; }
    CCursorRecord& GetRecord(int index) { return m_Records[index]; }
    const CCursorRecord& GetRecord(int index) const { return m_Records[index]; }

private:
    CCursorRecord m_Records[kCapacity];
    int m_Last = -1;
};

// What the cursor manager asks of the window system. The application puts in its own;
// without one, the system cursor is left alone and the pointer is taken to be unknown.
class ICursorShell {
public:
    virtual ~ICursorShell() = default;
    virtual void ShowCursor(bool show) = 0;
    // Makes the cursor the system's; with apply it shows at once.
    virtual void SetCursorDescription(const CSystemCursor& cursor, bool apply) = 0;
    // The live pointer in the main window's client area; false when unknown.
    virtual bool GetClientCursorPosition(core::CPoint& point) = 0;
    // How clicks map the client area onto the logical screen; false when nothing maps
    // it (the renderer's game area then stands in).
    virtual bool GetClickMapping(SClientMapping& mapping) = 0;
    virtual bool IsApplicationActive() = 0;
};

// Decides which cursor is shown and how. Code selects a shape by id; every mouse move
// resets it to the pointer (100) before the hovered widgets ask for theirs, and Apply
// shows the result. In system mode the window system draws the cursor and the manager
// only an overlay picture beside it; in software mode the manager draws the shape's
// picture on the pointer at the end of each frame. It also carries the flag that makes
// the desktop drop pointer input. Main thread only.
class CCursorManager {
public:
    enum : int32_t { CursorPointer = 100, CursorHand = 101, CursorText = 102, CursorHourglass = 103 };
    // Where the overlay picture sits from the pointer.
    static constexpr int kOverlayOffset = 9;

    // Made on first use with the four standard records; never destroyed.
    static CCursorManager& Instance();

    // Appends the records of the list (after the standard ones), then loads them.
    void AddCursors(const CCursorTable& cursors);
    // Looks up the pictures of every record not looked up yet.
    void Load();
    void SetCursor(int32_t id);
    int32_t GetCursor() const { return m_CurrentId; }
    // The pointer in logical coordinates; resets the shape to the pointer unless the
    // cursor is hidden or shows the hourglass.
    void SetMousePosition(const core::CPoint& position);
    const core::CPoint& GetMousePosition() const { return m_MousePosition; }
    // The same pointer's logical place after the game area's mapping changed under it;
    // the shape stays, as no move was made.
    void RemapMousePosition(const core::CPoint& position) { m_MousePosition = position; }
    // Shows the current shape.
    void Apply();
    // Draws the software cursor, or the overlay beside the system cursor.
    void Draw(graphics::CRenderer& renderer);
    // Where the software cursor's middle goes on the logical screen: the live pointer
    // where a click there goes. False when it is not drawn: the pointer unknown, or off
    // the game area in a window.
    bool GetDrawnPlace(const graphics::CRenderer& renderer, core::CPoint& place) const;
    void SetSoftwareCursor(bool software);
    bool IsSoftwareCursor() const { return m_SoftwareMode; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }
    // The earliest record with the id; null when none.
    CCursorRecord* Find(int32_t id);
    const CCursorTable& GetTable() const { return m_Table; }

    // Null leaves the window system's cursor alone. Setting it does not make the
    // manager, whose first use looks up the cursor pictures.
    static void SetShell(ICursorShell* shell) { s_Shell = shell; }

private:
    CCursorManager();
    void AddStandardCursors();

    bool m_Loaded = false;
    CCursorTable m_Table;
    int32_t m_CurrentId = CursorPointer;
    const graphics::CSprite* m_SoftwareImage = nullptr;
    const graphics::CSprite* m_OverlayImage = nullptr;
    bool m_Hidden = false;
    bool m_InputBlocked = false;
    bool m_SoftwareMode = false;
    core::CPoint m_MousePosition;
    static inline ICursorShell* s_Shell = nullptr;
};

} // namespace kt::gui
