#pragma once

namespace kt::graphics {

// Whitespace for line breaking and justification: the Unicode spaces and line and
// paragraph separators, without the no-break spaces. A fixed table, so that layout
// does not depend on the process's locale.
bool IsTextSpace(char16_t c);

} // namespace kt::graphics
