#pragma once

namespace qe {

// What the cursor shows over the point, by the block that would take a click there.
enum ECursorKind : int {
    CursorNone = 0,
    CursorOtherItem = 1, // expects an item other than the held one (or any, with none held)
    CursorHeldItem = 2,  // expects the held item
    CursorUse = 3,       // needs no item
    CursorExit = 4,      // a door to a scene
    CursorCloseup = 5,   // a door to a close-up
};

} // namespace qe
