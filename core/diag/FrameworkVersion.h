#pragma once

namespace kt::core {

// The framework's identification text, shown by the program's "--version" box.
const char16_t* GetFrameworkVersion();

} // namespace kt::core
