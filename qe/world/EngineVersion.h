#pragma once

namespace qe {

// The quest engine's identification text, shown by the program's "--version" box.
const char16_t* GetEngineVersionText();

} // namespace qe
