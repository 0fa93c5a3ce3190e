#pragma once
#include "core/strings/NameString.h"

#include <cstdint>

namespace kt::gui {

// A cursor the window system draws: a standard cursor id, or a cursor name when the
// name is not empty.
struct CSystemCursor {
    static constexpr int32_t IdcArrow = 0x7F00; // 32512
    static constexpr int32_t IdcIBeam = 0x7F01; // 32513
    static constexpr int32_t IdcWait = 0x7F02;  // 32514
    static constexpr int32_t IdcHand = 0x7F89;  // 32649

    int32_t Id = IdcArrow;
    core::CWideNameString28 Name;

    void Assign(const CSystemCursor& other) { *this = other; }
};

} // namespace kt::gui
