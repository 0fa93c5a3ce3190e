#pragma once
#include "core/strings/NameString.h"

#include <cstdint>

namespace kt::gui {

// A cursor the window system draws: a standard cursor id, or a cursor name when the
// name is not empty.
struct CSystemCursor {
    static constexpr int32_t IdcArrow = 0x7F00;

    int32_t Id = IdcArrow;
    core::CWideNameString28 Name;
};

} // namespace kt::gui
