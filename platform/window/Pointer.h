#pragma once

// The system pointer: its place on the desktop and its shape.
namespace kt::platform {

// Desktop coordinates; false when the display cannot say.
bool GetPointerPosition(int& x, int& y);
void SetPointerPosition(int x, int y);

// The window system's standard cursors, by the Windows cursor ids the program keeps
// (0x7F00 arrow, 0x7F01 text, 0x7F02 wait, 0x7F03 cross, 0x7F82 to 0x7F85 the four
// resize arrows, 0x7F86 move, 0x7F88 forbidden, 0x7F89 hand, 0x7F8A arrow with
// hourglass; any other id is the arrow). The cursors made
// are kept until destruction, which must come before the video connection ends.
class CSystemCursors {
public:
    CSystemCursors() = default;
    ~CSystemCursors();
    CSystemCursors(const CSystemCursors&) = delete;
    CSystemCursors& operator=(const CSystemCursors&) = delete;

    // Shows the pointer with that shape; false when the shape cannot be made.
    bool Show(int standardId);
    void Hide();

private:
    static constexpr int kShapeCount = 12;
    void* m_Cursors[kShapeCount] = {}; // SDL_Cursor
};

} // namespace kt::platform
